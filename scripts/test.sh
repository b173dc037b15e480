#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs them all, then
# builds the fuzz targets and runs each for a few seconds (FUZZ_SECONDS) so that they keep working.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
build=${BUILD_DIR:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNEL_SANITIZE=ON -DVARNEL_TESTS=ON >/dev/null
start=$(date +%s)
cmake --build "$build"
mid=$(date +%s)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
end=$(date +%s)
scripts/fuzz.sh "${FUZZ_SECONDS:-5}"
fuzzed=$(date +%s)
echo "build: $((mid - start)) s, tests: $((end - mid)) s, fuzz targets (build and runs): $((fuzzed - end)) s"
