#!/usr/bin/env bash
# Builds the program and starts it. Until the desktop program exists this starts the device
# simulator, which listens on 127.0.0.1 and prints its TCP and UDP ports.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNEL_TESTS=OFF >/dev/null
cmake --build "$build"
exec "$build/bin/devsim" "$@"
