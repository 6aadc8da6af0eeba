#!/usr/bin/env bash
# Builds Twinfall for the browser (WebAssembly + WebGL 2) with Debian's emscripten:
#   build/web/twinfall.html, .js, .wasm, .data   the page
#   build/web/twinfall-node.js, .wasm            the same program under node (headless commands)
#   build/web/tests/...                          the test suites for node (with --tests)
# Installs what it needs from Debian (scripts/web/install-tools.sh) and builds SDL2,
# Bullet, FreeType and SQLite from Debian's source packages into a cache outside the
# clone, reused while their versions stay the same (scripts/web/build-deps.sh).
#
#   scripts/build-web.sh [--tests] [--open]
#     --tests   also build the test suites that run under node
#     --open    then serve build/web on 127.0.0.1 and open the page in a browser
set -euo pipefail
cd "$(dirname "$0")/.."

tests=OFF
open=0
for arg in "$@"; do
  case "$arg" in
    --tests) tests=ON ;;
    --open) open=1 ;;
    *) echo "usage: scripts/build-web.sh [--tests] [--open]" >&2; exit 2 ;;
  esac
done

scripts/web/install-tools.sh
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc's own scripts need Debian's acorn
deps=$(scripts/web/build-deps.sh)
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))

build=build/web
# Configured once; again when the libraries' folder changes or the tests are asked for
# the first time (a build with the tests keeps them).
if [ ! -f "$build/build.ninja" ] || ! grep -q "^TWINFALL_WEB_DEPS:[A-Z]*=$deps$" "$build/CMakeCache.txt" ||
   { [ "$tests" = ON ] && ! grep -q "^TWINFALL_TESTS:[A-Z]*=ON$" "$build/CMakeCache.txt"; }; then
  TWINFALL_WEB_DEPS="$deps" cmake --preset web -DTWINFALL_TESTS="$tests" >/dev/null
fi
if [ "$tests" = ON ]; then
  cmake --build "$build" -j "$jobs"
else
  cmake --build "$build" -j "$jobs" --target twinfall twinfall-node
fi

for f in twinfall.html twinfall.js twinfall.wasm twinfall.data; do
  [ -f "$build/$f" ] || { echo "build-web: $build/$f is missing" >&2; exit 1; }
done
echo "build-web: $build/twinfall.html"

if [ "$open" = 1 ]; then
  port=${TWINFALL_WEB_PORT:-8080}
  url="http://127.0.0.1:$port/twinfall.html"
  echo "build-web: serving $build at $url (Ctrl-C stops)"
  node scripts/web/serve.js "$build" "$port" &
  server=$!
  trap 'kill "$server" 2>/dev/null' EXIT
  sleep 0.5
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    xdg-open "$url" >/dev/null 2>&1 || chromium "$url" >/dev/null 2>&1 &
  else
    echo "build-web: no display here; open $url in a browser"
  fi
  wait "$server"
fi
