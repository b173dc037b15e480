#!/usr/bin/env bash
# Builds the tests and the fuzz targets in one instrumented build (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer; the libraries the fuzz targets link also carry libFuzzer's coverage),
# runs every test, then runs each fuzz target for a few seconds (FUZZ_SECONDS) so that they keep
# working. Job counts follow the CPUs this may use (nproc); CMAKE_BUILD_PARALLEL_LEVEL and
# CTEST_PARALLEL_LEVEL override them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
build=${BUILD_DIR:-build/test}
clang=$(command -v clang++)
# A build folder made earlier with another compiler is configured afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=$clang\$" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_BUILD_TYPE=Debug \
  -DVARNEL_SANITIZE=ON -DVARNEL_FUZZ=ON -DVARNEL_TESTS=ON >/dev/null
start=$(date +%s)
cmake --build "$build"
mid=$(date +%s)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --timeout 300
end=$(date +%s)
FUZZ_BUILD_DIR=$build scripts/fuzz.sh "${FUZZ_SECONDS:-5}"
fuzzed=$(date +%s)
echo "build (libraries, tests and fuzz targets): $((mid - start)) s, tests: $((end - mid)) s," \
  "fuzz runs: $((fuzzed - end)) s"
