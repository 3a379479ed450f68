#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game
# (for example: ./run.sh /FULLSCREEN 0 /WIDTH 1024).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANE_WORLD=full -DTORVANE_VOICE_CACHE="$here/build/voice-cache" >/dev/null
cmake --build "$here/build/release" -j"$(nproc)" --target torvane
exec "$here/build/release/bin/torvane" "$@"
