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
  [worlddraw]=4 [aircraft]=4 [panel]=4 [flightscene]=5 [lessons]=6 [menus]=7 [career]=7
  [app]=8
)
fail=0
declare -A includes=()   # "mod inc" -> the first file of mod that includes a header of inc
for mod in "${!tier[@]}"; do
  [ -d "$mod" ] || continue
  while IFS= read -r line; do
    file="${line%%:*}"
    inc="$(sed -E 's/.*#include "([a-z0-9_]+)\/.*/\1/' <<<"$line")"
    [ -n "${tier[$inc]+x}" ] || continue
    [ "$inc" = "$mod" ] && continue
    [ -n "${includes["$mod $inc"]+x}" ] || includes["$mod $inc"]="$file"
    if (( ${tier[$inc]} > ${tier[$mod]} )); then
      echo "layers: $file includes a header of $inc, a higher module"; fail=1
    elif (( ${tier[$inc]} == ${tier[$mod]} && ${tier[$mod]} == 3 )); then
      echo "layers: $file includes a header of $inc (state, world and flight stand side by side)"; fail=1
    fi
  done < <(grep -rHE '^\s*#\s*include "[a-z0-9_]+/' "$mod" --include='*.h' --include='*.cpp' || true)
done
for edge in "${!includes[@]}"; do
  read -r mod inc <<<"$edge"
  if [[ "$mod" < "$inc" && -n "${includes["$inc $mod"]+x}" ]]; then
    echo "layers: $mod and $inc include each other (${includes[$edge]}, ${includes["$inc $mod"]})"; fail=1
  fi
done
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
