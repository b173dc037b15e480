#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and UndefinedBehaviorSanitizer)
# in their own build folder (FUZZ_BUILD_DIR, build/fuzz by default) and runs each for a given time
# over its corpus.
#
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]   (default: every target)
#
# Each run starts from the target's seeds (written by the program's own writers) and the corpus
# that earlier runs grew in <build>/corpus/<target>; a crash leaves its input in
# <build>/crashes/<target>/ and fails the script. Prints executions and coverage per target.
# One input may take FUZZ_TIMEOUT seconds (2 by default) and the run FUZZ_RSS_MB megabytes of
# memory (2048 by default): an input that takes longer or more is a finding (its input kept
# like a crash's), not a slow run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
scripts/setup-deps.sh
build=${FUZZ_BUILD_DIR:-build/fuzz}
# A build folder already made for the fuzz targets (scripts/test.sh's, which holds the tests too)
# is used as it is.
if ! grep -qs '^VARNEL_FUZZ:BOOL=ON$' "$build/CMakeCache.txt"; then
  CC=${FUZZ_CC:-clang} CXX=${FUZZ_CXX:-clang++} \
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNEL_FUZZ=ON -DVARNEL_TESTS=OFF >/dev/null
fi
# Named targets are the only ones built; CMAKE_BUILD_PARALLEL_LEVEL limits the build's jobs.
start=$(date +%s)
targets=("$@")
if ((${#targets[@]} == 0)); then
  cmake --build "$build" --target fuzz_all
  mapfile -t targets < "$build/fuzz-targets.txt"
else
  cmake --build "$build" --target "${targets[@]}"
fi
built=$(date +%s)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
summary=()
for t in "${targets[@]}"; do
  [ -n "$t" ] || continue
  seeds="$build/seeds/$t" corpus="$build/corpus/$t" crashes="$build/crashes/$t"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$crashes"
  "$build/bin/$t" --write-seeds="$seeds" >/dev/null
  log="$build/$t.log"
  if "$build/bin/$t" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-2}" -rss_limit_mb="${FUZZ_RSS_MB:-2048}" -print_final_stats=1 \
       -artifact_prefix="$crashes/" "$corpus" "$seeds" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    failed+=("$t")
    tail -n 40 "$log"
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1 || true)
  summary+=("$(printf '%-28s %-6s %10s execs  %s  corpus %s' "$t" "$result" "${execs:-?}" "${cov:-cov: ?}" \
    "$(find "$corpus" -type f | wc -l)")")
done
end=$(date +%s)
printf '%s\n' "${summary[@]}"
echo "fuzz build: $((built - start)) s, runs: $((end - built)) s"
if ((${#failed[@]})); then
  echo "Crashed: ${failed[*]} (inputs in $build/crashes/)"
  exit 1
fi
