#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game
# (for example: ./run.sh /FULLSCREEN 0 /WIDTH 1024).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/setup.sh"
# The game has a build folder of its own (build/game), apart from the test runs' (see
# scripts/build_folders.sh). A compiler's warning does not stop a player's build.
source "$here/scripts/build_folders.sh"
first_build=1
[ -d "$game_build" ] && first_build=0
configure "$game_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANE_WERROR=OFF -DTORVANE_WORLD=full \
  -DTORVANE_VOICE_CACHE="$voice_cache"
cmake --build "$game_build" -j"$(nproc)" --target torvane
# The game was built in build/release before it had a folder of its own: at its first build
# here, the pilots, the running game and the replays saved there are copied over (the old
# files stay as they are).
old_saves="$plain_build/bin/Media/SAVE"
saves="$game_build/bin/Media/SAVE"
if [ "$first_build" = 1 ] && [ -n "$(find "$old_saves" -maxdepth 1 -iname PlayerSave.SAV 2>/dev/null)" ]; then
  mkdir -p "$saves"
  find "$old_saves" -maxdepth 1 \( -iname PlayerSave.SAV -o -iname SaveGame.sav -o -iname 'REPLAY*.sav' \) \
    -exec cp -a -t "$saves" {} +
  echo "run.sh: the saves of $old_saves were copied to $saves"
fi
exec "$game_build/bin/torvane" "$@"
