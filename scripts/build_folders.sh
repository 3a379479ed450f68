# Sourced by ./run.sh and ./test.sh, with $here set to the clone: the build folder of each and
# how a folder is configured. The game and the test runs never share a folder: CMake keeps
# every option in a folder's cache, so a shared folder would carry the options of one command
# (warnings as errors, the world's size, the generator) into the other's build.
game_build="$here/build/game"        # ./run.sh: the game a player runs, with the full world
plain_build="$here/build/release"    # ./test.sh: the plain build and its tests
sanitizer_build="$here/build/asan"   # ./test.sh: the sanitizer build, its tests and fuzz targets
# The instructor's spoken lines, kept by what they say: the same in every build.
voice_cache="$here/build/voice-cache"

# configure DIR OPTION...: configures DIR with Ninja when it is there (deps/debian-packages.txt
# installs it), else Unix Makefiles. Every folder takes the same generator, so neither command
# finds another in a cache; a folder configured with another (an older clone's) is configured
# anew.
configure() {
  local dir="$1"; shift
  local gen="Unix Makefiles"
  if command -v ninja >/dev/null; then gen="Ninja"; fi
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=$gen" "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cmake -S "$here" -B "$dir" -G "$gen" "$@" >/dev/null
}
