#!/usr/bin/env bash
# Checks that the modules depend on each other one way: a module includes headers of its own
# and of the modules its CMakeLists.txt names (DEPS of its torvane_module call, and theirs in
# turn) only; it names and includes no higher module; state, world and flight do not include
# each other; no two modules include each other (whatever their tiers); and only platform/
# includes the system libraries behind the stand-ins (SDL, OpenGL, OpenAL, ...).
#
# check_layers.sh [ROOT]: the tree at ROOT (the repository's by default).
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

declare -A tier=(
  [platform]=0 [engine]=1 [records]=2 [state]=3 [world]=3 [flight]=3
  [worlddraw]=4 [panel]=4 [aircraft]=4 [flightscene]=5 [lessons]=6 [menus]=7 [career]=7
  [app]=8
)
fail=0
mods=()
for mod in "${!tier[@]}"; do [ -d "$mod" ] && mods+=("$mod"); done
tiers="$(for mod in "${mods[@]}"; do echo "$mod ${tier[$mod]}"; done)"

# Each module's DEPS, one line "module dep ...", from the torvane_module call of its
# CMakeLists.txt (comments and quoted EXCLUDE patterns left out); "module ?" when it has none.
cmakes=()
for mod in "${mods[@]}"; do [ -f "$mod/CMakeLists.txt" ] && cmakes+=("$mod/CMakeLists.txt"); done
deps="$(awk '
    function flush(   text, at, call, n, w, i, line, on) {
      if (mod == "") return
      text = body
      gsub(/"[^"]*"/, "", text)
      at = index(text, "torvane_module(")
      if (at == 0) { print mod " ?"; return }
      call = substr(text, at + length("torvane_module("))
      call = substr(call, 1, index(call, ")") - 1)
      n = split(call, w, /[ \t]+/)
      line = mod; on = 0
      for (i = 1; i <= n; ++i) {
        if (w[i] == "") continue
        if (w[i] == "DEPS") { on = 1; continue }
        if (w[i] ~ /^[A-Z_]+$/) { on = 0; continue }
        if (on) line = line " " w[i]
      }
      print line
    }
    FNR == 1 { flush(); mod = FILENAME; sub(/\/.*/, "", mod); body = "" }
    { line = $0; sub(/#.*/, "", line); body = body " " line }
    END { flush() }' "${cmakes[@]}" </dev/null)"

# One pass over every module's includes: grep prints "module/file:#include \"other/", awk
# compares the two modules against the DEPS and the tiers and, at the end, looks for two modules
# that include each other.
if ! { grep -rHoE '^\s*#\s*include "[a-z0-9_]+/' "${mods[@]}" --include='*.h' --include='*.cpp' || true; } \
    | awk -v tiers="$tiers" -v deps="$deps" '
        BEGIN {
          n = split(tiers, t, "\n"); for (i = 1; i <= n; ++i) { split(t[i], kv, " "); tier[kv[1]] = kv[2] }
          n = split(deps, d, "\n")
          for (i = 1; i <= n; ++i) {
            k = split(d[i], w, " ")
            if (k == 0) continue
            named[w[1]] = 1
            if (w[2] == "?") { print "layers: " w[1] "/CMakeLists.txt makes no torvane_module(" w[1] " ...)"; bad = 1; continue }
            for (j = 2; j <= k; ++j) {
              if (!(w[j] in tier)) { print "layers: " w[1] "/CMakeLists.txt names " w[j] ", which is no module"; bad = 1; continue }
              if (tier[w[j]] > tier[w[1]]) { print "layers: " w[1] "/CMakeLists.txt names " w[j] ", a higher module"; bad = 1 }
              uses[w[1], w[j]] = 1
            }
          }
          for (m in tier) if (!(m in named)) { print "layers: " m "/CMakeLists.txt is missing"; bad = 1 }
          # What each module may include: its DEPS, and theirs in turn.
          do {
            grew = 0
            for (edge in uses) {
              split(edge, ab, SUBSEP)
              for (m in tier) if (((ab[2], m) in uses) && !((ab[1], m) in uses)) { uses[ab[1], m] = 1; grew = 1 }
            }
          } while (grew)
        }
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
          else if (!((mod, inc) in uses)) {
            print "layers: " file " includes a header of " inc ", which " mod "/CMakeLists.txt does not name (DEPS, directly or through its modules)"; bad = 1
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
for mod in "${mods[@]}"; do
  [ "$mod" = platform ] && continue
  if grep -rnE '^\s*#\s*include <(SDL|GL/|EGL/|epoxy/|AL/|sndfile|ft2build|freetype|fontconfig)' "$mod" \
      --include='*.h' --include='*.cpp'; then
    echo "layers: only platform/ may include the system libraries above"; fail=1
  fi
done
if [ "$fail" = 0 ]; then echo "layers: every module includes only its own modules and those its CMakeLists.txt names"; fi
exit "$fail"
