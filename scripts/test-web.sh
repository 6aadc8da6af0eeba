#!/usr/bin/env bash
# Tests the browser build: builds it if needed (scripts/build-web.sh --tests), then
#   1. the test suites under node, less those that cannot run there (listed below, with why);
#   2. the headless autoplay under node against the native build, level by level;
#   3. the page in headless Chromium over the DevTools protocol (scripts/web/drive.js):
#      level 1, a matched pair, progress across a reload, the pause popup through the back
#      button; screenshots and figures in build/web/shots/.
# Exits non-zero on any failure.
#   scripts/test-web.sh [--no-suites]   (--no-suites: skip step 1)
set -euo pipefail
cd "$(dirname "$0")/.."

suites=1
[ "${1:-}" = "--no-suites" ] && suites=0

scripts/build-web.sh --tests
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
build=build/web
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))

# Tests that cannot run under node, by reason. Everything else runs.
declare -A CANNOT=(
  ["run the twinfall executable as a child process (posix_spawn, fork, kill): emscripten has no processes, and the node build is twinfall-node.js, not app/twinfall"]="JourneyCommand\\.|LevelsCommand\\.|ConfigCheckCommand\\.|DataCommand\\.|DataCrash\\.|SaveLoadCrash\\.|PrefStore\\.SigkilledWriter|AssetLookup\\.WithoutModelPacksTheGameSaysWhereItLookedAndFails|AnalyticsJourneyTest\\.|AnalyticsUploaderTest\\.KilledUploaderLosesNoEvent"
  ["serve HTTP from the test process (bind, listen, accept on 127.0.0.1): emscripten's sockets cannot listen (getsockname is a stub); and the wasm HttpClient is fetch(), which these node runs switch off, while its blocking send is refused; the fetch client is checked in a page instead (http-check)"]="HttpClientTest\\.|HttpClientBlocking\\.|RemoteConfigSourceTest\\.|FirebaseRemoteConfigMgrTest\\.TheComponentFetchesOnceTheServiceExists|AnalyticsUploaderTest\\.(EveryRow|AReceiverFailing|NothingIsSent|Quitting)|IPDetectorTest\\.(AGoodAnswer|BadAnswers)|LeaderboardServiceTest\\.(SignedIn|AFailingSilentSignIn)|LeaderboardPopupTest\\."
  ["set TZ and call tzset: the browser's local time comes from the browser"]="TimeFromEventTest\\.CountdownEndsAtTheLocalMidnightWhereTheNewDayBegins"
  ["need the browser's Gamepad API (SDL's game controllers), absent under node"]="SdlHaptics\\."
  ["capture the process's own stdout/stderr (gtest's CaptureStdout/CaptureStderr re-point the file descriptors), which emscripten's console streams do not follow under node"]="CommandLineValues\\.CommandsRefuseHostileOptions|HeadlessSaveFailure\\."
  ["make a named pipe (mkfifo), which node's file system has no call for"]="FileRefusal\\.NamedPipesAreRefusedWithoutBlocking"
)
if [ "$suites" = 1 ]; then
  echo "test-web: suites that cannot run under node:"
  exclude=""
  for reason in "${!CANNOT[@]}"; do
    echo "  - ${CANNOT[$reason]//\\./.}: $reason"
    exclude="${exclude:+$exclude|}${CANNOT[$reason]}"
  done
  echo "  - the GL renderer and window tests skip themselves (no WebGL under node); the page test below draws"
  ctest --test-dir "$build" -j "$jobs" --timeout 600 --output-on-failure -E "$exclude"
fi

# The same levels under node as natively.
native=build/dev/app/twinfall
if [ ! -x "$native" ]; then
  ./scripts/install-deps.sh
  cmake --preset dev >/dev/null
  cmake --build --preset dev -j "$jobs" --target twinfall
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=(--headless --autoplay --levels 1-3 --seed 7)
ALSOFT_DRIVERS=null "$native" "${args[@]}" --data-dir "$work/native" >"$work/native.txt"
node --no-experimental-fetch "$build/twinfall-node.js" "${args[@]}" --data-dir "$work/node" >"$work/node.txt"
if ! diff -u "$work/native.txt" "$work/node.txt"; then
  echo "test-web: FAILED: the autoplay under node differs from the native build" >&2
  exit 1
fi
echo "test-web: ok: autoplay ${args[*]} under node prints what the native build prints:"
sed 's/^/  /' "$work/node.txt"

node scripts/web/drive.js "$build"
