#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Without a display it says so in
# one line and plays the headless demo in a temporary data folder, which it removes
# afterwards: the player's own data folder is never touched by the demo.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs=${TWINFALL_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset dev >/dev/null
mkdir -p build
exe=build/dev/app/twinfall
[ -x "$exe" ] || echo "run.sh: building the game (the first build takes a few minutes)..."
if ! cmake --build --preset dev -j "$jobs" --target twinfall >build/run.log 2>&1; then
  cat build/run.log
  echo "run.sh: the build failed (log: build/run.log)" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  demo=$(mktemp -d "${TMPDIR:-/tmp}/twinfall-demo.XXXXXX")
  trap 'rm -rf "$demo"' EXIT
  echo "run.sh: no display found; playing the headless demo in a temporary data folder instead of opening a window."
  status=0
  "$exe" --headless --data-dir "$demo" "$@" || status=$?
  exit "$status"
fi
exec "$exe" "$@"
