#!/usr/bin/env bash
# Checks that the modules depend on each other one way: a module includes headers of its own
# and of lower modules only, state, world and flight do not include each other, no two modules
# include each other (whatever their tiers), and only platform/ includes the system libraries
# behind the stand-ins (SDL, OpenGL, OpenAL, ...).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

declare -A tier=(
  [platform]=0 [engine]=1 [records]=2 [state]=3 [world]=3 [flight]=3
  [worlddraw]=4 [panel]=4 [aircraft]=4 [flightscene]=5 [lessons]=6 [menus]=7 [career]=7
  [app]=8
)
fail=0
# One pass over every module's includes: grep prints "module/file:#include \"other/", awk
# compares the two modules' tiers and, at the end, looks for two modules that include each other.
mods=()
for mod in "${!tier[@]}"; do [ -d "$mod" ] && mods+=("$mod"); done
tiers="$(for mod in "${!tier[@]}"; do echo "$mod ${tier[$mod]}"; done)"
if ! grep -rHoE '^\s*#\s*include "[a-z0-9_]+/' "${mods[@]}" --include='*.h' --include='*.cpp' \
    | awk -v tiers="$tiers" '
        BEGIN { n = split(tiers, t, "\n"); for (i = 1; i <= n; ++i) { split(t[i], kv, " "); tier[kv[1]] = kv[2] } }
        {
          colon = index($0, ":"); file = substr($0, 1, colon - 1)
          mod = file; sub(/\/.*/, "", mod)
          inc = substr($0, colon + 1); sub(/^[^"]*"/, "", inc); sub(/\/$/, "", inc)
          if (!(inc in tier) || inc == mod) next
          if (!((mod, inc) in first)) first[mod, inc] = file
          if (tier[inc] > tier[mod]) { print "layers: " file " includes a header of " inc ", a higher module"; bad = 1 }
          else if (tier[inc] == tier[mod] && tier[mod] == 3) {
            print "layers: " file " includes a header of " inc " (state, world and flight stand side by side)"; bad = 1
          }
        }
        END {
          for (edge in first) {
            split(edge, mi, SUBSEP)
            if (mi[1] < mi[2] && ((mi[2], mi[1]) in first)) {
              print "layers: " mi[1] " and " mi[2] " include each other (" first[edge] ", " first[mi[2], mi[1]] ")"; bad = 1
            }
          }
          exit bad
        }'; then
  fail=1
fi
for mod in "${!tier[@]}"; do
  [ "$mod" = platform ] && continue
  [ -d "$mod" ] || continue
  if grep -rnE '^\s*#\s*include <(SDL|GL/|EGL/|epoxy/|AL/|sndfile|ft2build|freetype|fontconfig)' "$mod" \
      --include='*.h' --include='*.cpp'; then
    echo "layers: only platform/ may include the system libraries above"; fail=1
  fi
done
if [ "$fail" = 0 ]; then echo "layers: every module includes only its own and lower modules"; fi
exit "$fail"
