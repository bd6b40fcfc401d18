#!/usr/bin/env bash
# Builds the fuzz targets with clang 16 (libFuzzer, ASan, UBSan) and runs each
# for a bounded time, one process at a time unless told otherwise, from its
# seed corpus and the inputs that once broke it, then prints the executions
# and the edges covered of each. Fails if any target found a crash, a
# sanitizer report, a broken invariant, a leak, a hang or a run past the
# memory limit; the input that did it is kept under BUILD/fuzz-crashes/ and
# belongs in fuzz/regressions/TARGET/.
#
#   fuzz/run.sh [SECONDS per target, default 300] [TARGET...]
#
#   FUZZ_BUILD=dir   build folder (default build-fuzz); one already configured
#                    keeps its options (CI's has the tests beside the targets)
#   FUZZ_JOBS=n      targets run at once, each within the memory limit (default 1)
#   FUZZ_COVERAGE=1  afterwards, replay what each target kept in a build with
#                    source coverage and print the lines of its reader covered
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-300}
shift || true
build=${FUZZ_BUILD:-build-fuzz}
# The machines this runs on are shared: a few compilers, and one fuzzer
# unless FUZZ_JOBS asks for more.
jobs=$(($(nproc) < 3 ? $(nproc) : 3))
fuzzJobs=${FUZZ_JOBS:-1}
memoryLimit=1024

# The code each target reads, for the coverage figures.
declare -A readerSources=(
  [key_decoder]="console/keys"
  [screen_image]="console/images"
  [page_operations]="console/page console/rendering"
  [art_source]="tools/picture/ArtSource.cpp"
  [image_file]="tools/picture/ImageFile.cpp"
  [ansi_reader]="tools/picture/AnsiReader.cpp"
  [binary_text_reader]="tools/picture/BinaryTextFormat.cpp"
  [xbin_reader]="tools/picture/XBinFormat.cpp tools/picture/XBinCompression.cpp"
  [sauce]="tools/picture/Sauce.cpp"
  [round_trip]="tools/picture"
  [visitor_input]="server/TelnetInput.cpp server/TerminalTypes.cpp"
)

# Targets fed ANSI art get its sequences as a dictionary, and inputs long
# enough for a tall picture (a SAUCE height past 65535 needs a few thousand
# bytes).
declare -A dictionaries=(
  [ansi_reader]="fuzz/dictionaries/ansi.dict"
  [round_trip]="fuzz/dictionaries/ansi.dict"
  [sauce]="fuzz/dictionaries/ansi.dict"
)
declare -A longestInputs=(
  [ansi_reader]=16384
  [round_trip]=16384
  [xbin_reader]=16384
)

configure() {
  local folder=$1
  shift
  if [[ ! -f "$folder/CMakeCache.txt" ]]; then
    CC=clang-16 CXX=clang++-16 cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DMORROWG1_FUZZERS=ON -DMORROWG1_TESTS=OFF -DMORROWG1_BENCHMARKS=OFF "$@" >/dev/null
  elif ! grep -q '^MORROWG1_FUZZERS:BOOL=ON$' "$folder/CMakeCache.txt"; then
    echo "$folder is configured without -DMORROWG1_FUZZERS=ON" >&2
    exit 1
  fi
  cmake --build "$folder" -j"$jobs" >/dev/null
}

configure "$build"

if (($# == 0)); then
  set -- $(cd "$build/fuzz" && ls -- *_fuzzer | sed 's/_fuzzer$//')
fi

seedsOf() {
  local target=$1
  echo "fuzz/corpus/$target"
  if [[ -d "fuzz/regressions/$target" ]]; then
    echo "fuzz/regressions/$target"
  fi
}

mkdir -p "$build/fuzz-crashes" "$build/fuzz-logs"

# Leaves the fuzzer's exit status beside its log.
fuzz() {
  local target=$1
  local work="$build/fuzz-corpus/$target"
  local log="$build/fuzz-logs/$target.log"
  local seeds options=()
  mkdir -p "$work"
  mapfile -t seeds < <(seedsOf "$target")
  if [[ -n ${dictionaries[$target]:-} ]]; then
    options+=("-dict=${dictionaries[$target]}")
  fi
  if [[ -n ${longestInputs[$target]:-} ]]; then
    options+=("-max_len=${longestInputs[$target]}")
  fi
  # The first folder collects what the run finds; the seeds are only read.
  if "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb="$memoryLimit" -malloc_limit_mb="$memoryLimit" -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-crashes/$target-" "${options[@]}" "$work" "${seeds[@]}" \
    >"$log" 2>&1; then
    echo 0 >"$log.status"
  else
    echo $? >"$log.status"
  fi
}

running=0
for target in "$@"; do
  if ((running == fuzzJobs)); then
    wait -n
    running=$((running - 1))
  fi
  fuzz "$target" &
  running=$((running + 1))
done
wait

failed=()
printf '%-20s %12s %8s %6s %8s %7s\n' target executions exec/s edges features corpus
for target in "$@"; do
  work="$build/fuzz-corpus/$target"
  log="$build/fuzz-logs/$target.log"
  mapfile -t seeds < <(seedsOf "$target")
  if [[ $(cat "$log.status") != 0 ]]; then
    failed+=("$target")
    tail -n 30 "$log"
  fi
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2 || true)
  features=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2 || true)
  kept=$(find "$work" "${seeds[@]}" -type f | wc -l)
  printf '%-20s %12s %8s %6s %8s %7s\n' "$target" "${executions:-?}" "${rate:-?}" \
    "${edges:-?}" "${features:-?}" "$kept"
done

if [[ ${FUZZ_COVERAGE:-0} == 1 ]]; then
  coverage="$build-coverage"
  configure "$coverage" -DMORROWG1_COVERAGE=ON
  printf '\n%-20s %10s %10s  %s\n' target lines regions 'code read'
  for target in "$@"; do
    profile="$coverage/$target.profraw"
    mapfile -t seeds < <(seedsOf "$target")
    # -runs=0: only the inputs given, each once.
    LLVM_PROFILE_FILE="$profile" "$coverage/fuzz/${target}_fuzzer" -runs=0 \
      -rss_limit_mb="$memoryLimit" "$build/fuzz-corpus/$target" "${seeds[@]}" >/dev/null 2>&1
    llvm-profdata-16 merge -sparse "$profile" -o "$coverage/$target.profdata"
    read -r -a sources <<<"${readerSources[$target]:-console tools}"
    total=$(llvm-cov-16 report "$coverage/fuzz/${target}_fuzzer" \
      -instr-profile="$coverage/$target.profdata" "${sources[@]}" | grep '^TOTAL')
    # TOTAL regions missed cover functions missed executed lines missed cover ...
    read -r -a columns <<<"$total"
    printf '%-20s %10s %10s  %s\n' "$target" "${columns[9]}" "${columns[3]}" \
      "${readerSources[$target]:-console tools}"
  done
fi

if ((${#failed[@]})); then
  echo "fuzzing failed: ${failed[*]} (inputs in $build/fuzz-crashes/)" >&2
  exit 1
fi
