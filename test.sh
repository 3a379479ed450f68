#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first a plain build,
# then an AddressSanitizer + UndefinedBehaviorSanitizer build (clang), then each fuzz
# target briefly (FUZZ_SECONDS each, default 15).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="$(nproc)"
"$here/scripts/setup.sh"

echo "== module layers =="
"$here/scripts/check_layers.sh"

echo "== plain build =="
cmake -S "$here" -B "$here/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVANE_VOICE_CACHE="$here/build/voice-cache" >/dev/null
cmake --build "$here/build/release" -j"$jobs"
(cd "$here/build/release" && ctest --output-on-failure -j"$jobs" --timeout 300)

echo "== sanitizer build (ASan + UBSan) =="
CC=clang CXX=clang++ cmake -S "$here" -B "$here/build/asan" -DCMAKE_BUILD_TYPE=Debug \
  -DTORVANE_SANITIZE=ON -DTORVANE_FUZZ=ON -DTORVANE_VOICE_CACHE="$here/build/voice-cache" >/dev/null
cmake --build "$here/build/asan" -j"$jobs"
# Mesa's software rasteriser draws on the calling thread (LP_NUM_THREADS=0): with its worker
# threads, LeakSanitizer's exit-time tracer could crash while stopping them on a busy machine.
(cd "$here/build/asan" && LP_NUM_THREADS=0 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs" --timeout 600)

echo "== fuzz targets =="
# Each target runs on one core; they run side by side, one per core.
secs="${FUZZ_SECONDS:-15}"
export secs here
run_fuzz() {
  f="$1"
  name="$(basename "$f")"
  corpus="$here/build/asan/fuzz-corpus/$name"
  mkdir -p "$corpus"
  if "$f" -max_total_time="$secs" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" 2>"$here/build/asan/$name.log"; then
    echo "-- $name (${secs}s): passed"
  else
    echo "-- $name (${secs}s): FAILED"; tail -n 60 "$here/build/asan/$name.log"; return 1
  fi
}
export -f run_fuzz
find "$here/build/asan/fuzz" -maxdepth 1 -name 'fuzz_*' -type f -executable | sort \
  | xargs -r -P "$jobs" -I{} bash -c 'run_fuzz "$1"' _ {}
echo "all tests passed"
