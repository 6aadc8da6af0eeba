#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#
#   ./test.sh [--verbose] [ctest arguments...]     e.g. ./test.sh -R SaveLoad
#
# It prints one progress line for the build and one for the tests, the full output of
# whatever failed, and a summary line; the whole output goes to build/test.log.
# --verbose prints everything as it comes instead. The exit code is 0 only when the
# build and every test passed. TWINFALL_JOBS=N runs N jobs at a time.
set -uo pipefail
cd "$(dirname "$0")"

verbose=0
ctest_args=()
for arg in "$@"; do
  if [ "$arg" = "--verbose" ]; then verbose=1; else ctest_args+=("$arg"); fi
done
export ALSOFT_DRIVERS=null
# TWINFALL_JOBS caps the parallel jobs on a shared machine (default: every core).
jobs=${TWINFALL_JOBS:-$(nproc 2>/dev/null || echo 2)}
mkdir -p build
log=build/test.log
: >"$log"
# A progress line rewritten in place on a terminal; in a CI log only the final one.
tty=0
[ -t 1 ] && tty=1
progress() { [ "$tty" = 1 ] && printf '\r\033[K%s' "$1"; }
done_line() {
  [ "$tty" = 1 ] && printf '\r\033[K'
  echo "$1"
}
seconds() { echo $(($(date +%s) - $1)); }

if [ "$verbose" = 1 ]; then
  {
    ./scripts/install-deps.sh && cmake --preset dev && cmake --build --preset dev -j "$jobs" &&
      ctest --preset dev -j "$jobs" "${ctest_args[@]}"
  } 2>&1 | tee "$log"
  exit "${PIPESTATUS[0]}"
fi

# ----- dependencies and configuration
if ! { ./scripts/install-deps.sh && cmake --preset dev; } >>"$log" 2>&1; then
  cat "$log"
  echo "test.sh: installing or configuring FAILED (log: $log)"
  exit 1
fi

# ----- build: "[done/total]" from ninja's lines; anything else it says is kept for a failure
start=$(date +%s)
build_out=$(mktemp)
trap 'rm -f "$build_out" "${test_out:-}"' EXIT
progress "build: starting"
cmake --build --preset dev -j "$jobs" 2>&1 | tee -a "$log" | while IFS= read -r line; do
  if [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
    progress "build: ${BASH_REMATCH[1]}/${BASH_REMATCH[2]}"
  else
    printf '%s\n' "$line" >>"$build_out"
  fi
done
build_status=${PIPESTATUS[0]}
if [ "$build_status" != 0 ]; then
  done_line "build: FAILED after $(seconds "$start") s"
  cat "$build_out"
  echo "test.sh: the build FAILED (log: $log)"
  exit 1
fi
build_time=$(seconds "$start")
done_line "build: done in ${build_time} s"

# ----- tests: "N/M Test #k: name ....   Passed" lines; a failed test's output follows its line
start=$(date +%s)
test_out=$(mktemp)
progress "tests: starting"
failed=0
ctest --preset dev -j "$jobs" "${ctest_args[@]}" 2>&1 | tee -a "$log" | while IFS= read -r line; do
  if [[ "$line" =~ ^\ *([0-9]+)/([0-9]+)\ Test\ +#[0-9]+:\ ([^ ]+)\ .*(Passed|Failed|Skipped|Not\ Run|Timeout|Exception) ]]; then
    [[ "${BASH_REMATCH[4]}" != Passed && "${BASH_REMATCH[4]}" != Skipped ]] && failed=$((failed + 1))
    progress "tests: ${BASH_REMATCH[1]}/${BASH_REMATCH[2]}$([ "$failed" -gt 0 ] && echo ", $failed failed")"
  fi
  printf '%s\n' "$line" >>"$test_out"
done
test_status=${PIPESTATUS[0]}
test_time=$(seconds "$start")
summary=$(grep -E '^[0-9]+% tests passed' "$test_out" | tail -1)
if [ "$test_status" = 0 ]; then
  done_line "tests: done in ${test_time} s"
  echo "test.sh: ${summary:-no tests ran} (build ${build_time} s, tests ${test_time} s; log: $log)"
  exit 0
fi
done_line "tests: FAILED after ${test_time} s"
# Each failed test: its status line (without the dot padding) and the output ctest printed
# under it, up to the next test's line.
awk '
  /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { show = ($0 !~ /(Passed|Skipped)( |$)/) }
  /^[0-9]+% tests passed/ { show = 0 }
  /^ *Start +[0-9]+: / { next }
  show { gsub(/ \.\.\.+/, " "); print }
' "$test_out"
sed -n '/^The following tests FAILED:/,$p' "$test_out" | grep -v '^Errors while running CTest' || true
echo "test.sh: ${summary:-the tests could not run} (log: $log)"
exit 1
