#!/usr/bin/env bash
# Builds the program and measure_terminal in Release and prints the figures
# of the real program in an 80 x 25 pty, in 16 and in 24-bit colour: frames,
# CPU and wake-ups a second of each stage, key to the next screen shown
# whole, peak memory. Where the build has a window (SDL2) and Xvfb is there,
# the same figures of the program in its window follow (measure_window).
# Arguments go to both: another BINARY and PICTURE_DIR measure another build
# of the program, for a before and after.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${MORROWG1_FIGURES_BUILD:-$source_dir/build-figures}

log="$build_dir/figures-build.log"
mkdir -p "$build_dir"
# Three jobs at most: the machine may be shared.
if ! { cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DMORROWG1_TESTS=ON \
  -DMORROWG1_BENCHMARKS=ON &&
  cmake --build "$build_dir" -j3 --target measure_terminal morrowg1 morrowg1_pictures; } >"$log" 2>&1; then
  cat "$log"
  exit 1
fi

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
echo "Machine: ${cpu:-unknown CPU}, $(nproc) CPUs, $(uname -sr)"
echo
"$build_dir/bench/measure_terminal" "$@"
echo
"$build_dir/bench/measure_terminal" --truecolour "$@"

if command -v Xvfb >/dev/null && command -v xdotool >/dev/null &&
  cmake --build "$build_dir" -j3 --target measure_window >>"$log" 2>&1; then
  echo
  "$build_dir/bench/measure_window" "$@"
fi
