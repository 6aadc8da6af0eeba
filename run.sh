#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Without a display it says
# so and plays the headless demo instead.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" --target twinfall
exe=build/dev/app/twinfall
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display found; playing the headless demo instead of opening a window."
  exec "$exe" --headless "$@"
fi
exec "$exe" "$@"
