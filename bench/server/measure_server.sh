#!/usr/bin/env bash
# Builds morrowg1-serve in Release and runs its load test on the loopback
# address, the server pinned to two cores: memory a visitor with 1,000
# visitors connected and waiting, CPU with 100 more in the title's shimmer,
# and how long a key takes to reach the next stage. Arguments go to the load
# test (serve_load.py --help); MORROWG1_SERVER_CORES picks other cores.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${MORROWG1_FIGURES_BUILD:-$source_dir/build-figures}

log="$build_dir/server-build.log"
mkdir -p "$build_dir"
if ! { cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release &&
  cmake --build "$build_dir" -j3 --target morrowg1-serve morrowg1_pictures; } >"$log" 2>&1; then
  cat "$log"
  exit 1
fi

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
echo "Machine: ${cpu:-unknown CPU}, $(nproc) CPUs, $(uname -sr)"
# Debian's python3, which has python3-asyncssh, not another that may come
# first on the PATH.
/usr/bin/python3 "$source_dir/bench/server/serve_load.py" "$build_dir/morrowg1-serve" "$build_dir" \
  --cores "${MORROWG1_SERVER_CORES:-0,1}" "$@"
