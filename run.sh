#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game
# (for example: ./run.sh /FULLSCREEN 0 /WIDTH 1024).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/setup.sh"
# The game has a build folder of its own (build/game), apart from the test runs' (see
# scripts/build_folders.sh). A compiler's warning does not stop a player's build.
source "$here/scripts/build_folders.sh"
configure "$game_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANE_WERROR=OFF -DTORVANE_WORLD=full \
  -DTORVANE_VOICE_CACHE="$voice_cache"
cmake --build "$game_build" -j"$(nproc)" --target torvane
exec "$game_build/bin/torvane" "$@"
