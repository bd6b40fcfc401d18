#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each for
# a bounded time from its seed corpus and regression inputs, then prints the
# executions and the coverage of each. Fails if any target found a crash, a
# sanitizer report, a broken invariant or a hang; the input that did it is
# kept under BUILD/fuzz-crashes/ and belongs in fuzz/regressions/TARGET/.
#
#   fuzz/run.sh [SECONDS per target, default 120] [TARGET...]
#   FUZZ_BUILD=dir  build folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-120}
shift || true
build=${FUZZ_BUILD:-build-fuzz}
jobs=$(($(nproc) < 8 ? $(nproc) : 8))

CC=clang-16 CXX=clang++-16 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORROWG1_FUZZERS=ON -DMORROWG1_TESTS=OFF -DMORROWG1_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null

if (($# == 0)); then
  set -- $(cd "$build/fuzz" && ls -- *_fuzzer | sed 's/_fuzzer$//')
fi

mkdir -p "$build/fuzz-crashes" "$build/fuzz-logs"
failed=()
printf '%-16s %10s %8s %8s  %s\n' target executions exec/s cov features
for target in "$@"; do
  work="$build/fuzz-corpus/$target"
  log="$build/fuzz-logs/$target.log"
  mkdir -p "$work"
  seeds=("fuzz/corpus/$target")
  [[ -d "fuzz/regressions/$target" ]] && seeds+=("fuzz/regressions/$target")
  # The first folder collects what the run finds; the seeds are only read.
  if ! "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-crashes/$target-" "$work" "${seeds[@]}" >"$log" 2>&1; then
    failed+=("$target")
    tail -n 30 "$log"
  fi
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  features=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  printf '%-16s %10s %8s %8s  %s\n' "$target" "${executions:-?}" "${rate:-?}" \
    "${coverage:-?}" "${features:-?}"
done

if ((${#failed[@]})); then
  echo "fuzzing failed: ${failed[*]} (inputs in $build/fuzz-crashes/)" >&2
  exit 1
fi
