#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first a plain build,
# then an AddressSanitizer + UndefinedBehaviorSanitizer build (clang), then each fuzz
# target briefly (FUZZ_SECONDS each, default 15). At the end (or at the phase that failed) it
# prints the wall time of each phase and the slowest tests of each pass.
#
# It runs as continuous integration does (TORVANE_CI=1; TORVANE_CI=0 in the environment turns
# that off): it installs every tool the tests use, so a test whose tool is missing fails
# instead of skipping, and the plain pass skips nothing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="$(nproc)"
export TORVANE_CI="${TORVANE_CI:-1}"

# ---- the budget: each phase's wall and CPU time, the slowest tests of each test pass ----
phases=()
phase_start=0
phase_cpu=0
phase_name=""
started="$(date +%s)"
tick="$(getconf CLK_TCK)"
# CPU time (user + system, in clock ticks) of every finished process this script waited for.
children_cpu() {
  local stat
  stat="$(cat /proc/$$/stat)"
  stat="${stat##*) }"
  # After the command name: state is field 3, cutime 16 and cstime 17.
  awk '{ print $14 + $15 }' <<<"$stat"
}
begin_phase() {
  end_phase
  phase_name="$1"
  phase_start="$(date +%s)"
  phase_cpu="$(children_cpu)"
  echo "== $1 =="
}
end_phase() {
  if [ -n "$phase_name" ]; then
    phases+=("$(printf '%-16s %6d s   CPU %6d s' "$phase_name" $(( $(date +%s) - phase_start )) \
                $(( ($(children_cpu) - phase_cpu) / tick )))")
    phase_name=""
  fi
}
# The ten slowest tests of a pass, from the JUnit file ctest wrote.
slowest_tests() {
  local junit="$1"
  [ -f "$junit" ] || return 0
  grep -o '<testcase [^>]*>' "$junit" \
    | sed -E 's/^<testcase name="([^"]*)".* time="([^"]*)".*/\2 \1/' \
    | sort -rn | head -n 10 | awk '{ t = $1; $1 = ""; printf "  %8.1f s %s\n", t, $0 }' || true
}
budget() {
  local rc=$?
  local failed="$phase_name"
  end_phase
  echo
  echo "== budget ($jobs cores) =="
  for p in "${phases[@]}"; do echo "  $p"; done
  printf '  %-16s %6d s   CPU %6d s\n' "in all" $(( $(date +%s) - started )) $(( $(children_cpu) / tick ))
  for pass in plain sanitizer; do
    local dir="$plain_build"
    [ "$pass" = plain ] || dir="$sanitizer_build"
    if [ -f "$dir/junit.xml" ]; then
      echo "-- slowest tests, $pass pass:"
      slowest_tests "$dir/junit.xml"
    fi
  done
  if [ "$rc" != 0 ]; then echo "FAILED in phase: $failed"; fi
  exit "$rc"
}
# The test runs' build folders (build/release, build/asan), apart from the game's (./run.sh).
source "$here/scripts/build_folders.sh"
trap budget EXIT
rm -f "$plain_build/junit.xml" "$sanitizer_build/junit.xml"

# Runs a test pass; ctest keeps each test's time in the JUnit file.
run_tests() {
  local dir="$1" timeout="$2"
  rm -f "$dir/junit.xml"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout "$timeout" --output-junit junit.xml)
}
# Under CI the plain pass skips no test: the only skips are the sanitizer pass's, by choice.
no_skipped_tests() {
  local junit="$1" skipped
  [ "$TORVANE_CI" != 0 ] || return 0
  skipped="$(grep -o '<testcase name="[^"]*"[^>]*status="notrun"' "$junit" | sed -E 's/^<testcase name="([^"]*)".*/  \1/' || true)"
  if [ -n "$skipped" ]; then
    echo "tests skipped under CI:"
    echo "$skipped"
    return 1
  fi
}

begin_phase "install"
"$here/scripts/setup.sh"

begin_phase "module layers"
"$here/scripts/check_layers.sh"

begin_phase "plain build"
# The optimised build's code without its debug information: the same objects a third faster
# to compile and link. The sanitizer build keeps it, for the reports that name lines.
# Both builds treat a warning as an error: a warning cannot scroll past in a merge. Both read
# the small world, whatever a folder's cache held before.
configure "$plain_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANE_WERROR=ON -DTORVANE_WORLD=small \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DTORVANE_VOICE_CACHE="$voice_cache"
cmake --build "$plain_build" -j"$jobs"

begin_phase "plain tests"
run_tests "$plain_build" 300
no_skipped_tests "$plain_build/junit.xml"

begin_phase "sanitizer build"
CC=clang CXX=clang++ configure "$sanitizer_build" -DCMAKE_BUILD_TYPE=Debug -DTORVANE_WERROR=ON -DTORVANE_WORLD=small \
  -DTORVANE_SANITIZE=ON -DTORVANE_FUZZ=ON -DTORVANE_VOICE_CACHE="$voice_cache"
cmake --build "$sanitizer_build" -j"$jobs"

begin_phase "sanitizer tests"
# Mesa's software rasteriser draws on the calling thread (LP_NUM_THREADS=0): with its worker
# threads, LeakSanitizer's exit-time tracer could crash while stopping them on a busy machine.
LP_NUM_THREADS=0 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  run_tests "$sanitizer_build" 600

begin_phase "fuzz"
# Each target runs on one core; they run side by side, one per core. The target's own output is
# closed (-close_fd_mask=3): the libraries it drives write a complaint about each damaged input
# there (libsndfile's MPEG decoder megabytes a second). libFuzzer keeps quiet about each new
# input (-verbosity=0); its report of a fault, and a sanitizer's, still reach the log.
secs="${FUZZ_SECONDS:-15}"
export secs sanitizer_build
run_fuzz() {
  f="$1"
  name="$(basename "$f")"
  corpus="$sanitizer_build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  if "$f" -max_total_time="$secs" -rss_limit_mb=2048 -print_final_stats=0 -close_fd_mask=3 -verbosity=0 "$corpus" \
      2>"$sanitizer_build/$name.log"; then
    echo "-- $name (${secs}s): passed"
  else
    echo "-- $name (${secs}s): FAILED"; tail -n 60 "$sanitizer_build/$name.log"; return 1
  fi
}
export -f run_fuzz
rm -f "$sanitizer_build"/fuzz_*.log
find "$sanitizer_build/fuzz" -maxdepth 1 -name 'fuzz_*' -type f -executable | sort \
  | xargs -r -P "$jobs" -I{} bash -c 'run_fuzz "$1"' _ {}
# The round's logs, all targets together, stay under 2 MB.
log_bytes="$(cat "$sanitizer_build"/fuzz_*.log 2>/dev/null | wc -c)"
echo "-- fuzz logs: $log_bytes bytes"
if [ "$log_bytes" -ge $((2 * 1024 * 1024)) ]; then
  echo "the fuzz logs hold 2 MB or more:"; ls -lS "$sanitizer_build"/fuzz_*.log | head -n 5; exit 1
fi
end_phase
echo "all tests passed"
