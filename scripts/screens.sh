#!/usr/bin/env bash
# Writes offscreen PNG captures of the program's named screens into build/screens/ for review
# (not run by CI). Names given as arguments capture only those screens.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
build=${BUILD_DIR:-build/screens-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNEL_TESTS=OFF -DVARNEL_SCREENS=ON >/dev/null
cmake --build "$build" --target korelix-screens program_data
mkdir -p build/screens
QT_QPA_PLATFORM=offscreen "$build/bin/korelix-screens" "$(pwd)/build/screens" "$@"
