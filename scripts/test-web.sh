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
  ["start a child process (the twinfall executable, /bin/sh, or a fork to kill): emscripten has no processes (posix_spawn and fork fail), and the node build is twinfall-node.js, not app/twinfall"]="JourneyCommand\\.|LevelsCommand\\.|ConfigCheckCommand\\.|DataCommand\\.|DataCrash\\.|SaveLoadCrash\\.|PrefStore\\.SigkilledWriter|AssetLookup\\.WithoutModelPacksTheGameSaysWhereItLookedAndFails|AnalyticsJourneyTest\\.|AnalyticsUploaderTest\\.KilledUploaderLosesNoEvent|BalancePlanner\\.(ShellQuote|PlanLine)|BalanceSweep\\.|NoDisplay\\.|RewardsKill\\."
  ["serve HTTP from the test process (bind, listen, accept on 127.0.0.1): emscripten's sockets cannot listen (getsockname is a stub); and the wasm HttpClient is fetch(), which these node runs switch off, while its blocking send is refused; the fetch client is checked in a page instead (http-check)"]="HttpClientTest\\.(AnswerArrives|FailuresAreReported|RedirectsMay|DestroyingTheClient)|HttpClientBlocking\\.|RemoteConfigSourceTest\\.(FetchedValues|AnOfflineStart|BadAnswers|CachedDocument|NoAddress)|RemoteConfigCacheTest\\.|FirebaseRemoteConfigMgrTest\\.TheComponentFetchesOnceTheServiceExists|AnalyticsUploaderTest\\.(EveryRow|AReceiverFailing|NothingIsSent|Quitting)|IPDetectorTest\\.(AGoodAnswer|BadAnswers)|LeaderboardServiceTest\\.(SignedIn|AFailingSilentSignIn)|LeaderboardPopupTest\\."
  ["set TZ and call tzset: emscripten's local time follows the host's JavaScript Date, whatever TZ says"]="TimeFromEventTest\\.CountdownEndsAtTheLocalMidnightWhereTheNewDayBegins|CoinShopTest\\.TenCoinVideosADayTurnOverAtLocalMidnightInAnyZone"
  ["start SDL's game-controller subsystem, which reads the browser's Gamepad API (navigator), absent under node"]="SdlHaptics\\.StartsOnlyTheControllerSubsystem"
  ["read their own stdout/stderr by re-pointing file descriptors 1 and 2 (gtest's CaptureStdout/CaptureStderr, the log test's dup2): emscripten's console streams under node do not follow the descriptors"]="CommandLineValues\\.CommandsRefuseHostileOptions|HeadlessSaveFailure\\.|Log\\.(ARepeatedLine|ALineAfterAnother)"
  ["make a named pipe to be refused: node's file system has no named pipes, so emscripten's mkfifo leaves a plain empty file, which the readers rightly take"]="FileRefusal\\.NamedPipesAreRefusedWithoutBlocking"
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
