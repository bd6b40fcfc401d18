#!/usr/bin/env bash
# The picture tool against inputs of under 1 MB made to cost it the most:
# claimed sizes (SAUCE, XBin headers, far cursor moves), repeated erases,
# pictures as large as a reader makes, and files that are not pictures.
# Every subcommand that reads a file is run on each, and its elapsed time
# and peak memory printed, for the goal of at most 1 s and 200 MB each.
#
#   bench/measure_picture_limits.sh [BUILD, default build-release]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-release}
if [[ ! -x "$build/morrowg1-picture" ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j"$(($(nproc) < 6 ? $(nproc) : 6))" --target morrowg1-picture >/dev/null
fi
tool=$(realpath "$build/morrowg1-picture")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'EOF'
import struct, sys
work = sys.argv[1]
MB = 1 << 20

def sauce(width, lines, data_type=1, file_type=1, flags=0):
    record = b"SAUCE00" + b" " * 35 + b" " * 20 + b" " * 20 + b"20240101"
    record += struct.pack("<IBBHHHHBB", 0, data_type, file_type, width, lines, 0, 0, 0, flags)
    record += b"IBM VGA".ljust(22, b"\0")
    return b"\x1a" + record

def write(name, data):
    assert len(data) < MB, name
    open(f"{work}/{name}", "wb").write(data)

# Erasing all above the cursor, again and again, on a canvas SAUCE makes
# 4096 wide and 4096 high.
write("erase-above.ans", b"\x1b[4096;4096Hx" + b"\x1b[1J" * ((MB - 200) // 4) + sauce(4096, 4096))
# A tiny file claiming 4096 x 65535.
write("claimed-sauce.ans", b"x" * 2 + sauce(4096, 65535))
# Cursor moves far down, each followed by a cell.
write("far-moves.ans", (b"\x1b[65535Bx") * ((MB - 200) // 10) + sauce(4096, 0))
# Every cell its own colours: the ANSI writer's most bytes a cell.
cells = bytearray()
for index in range(MB // 20):
    cells += b"\x1b[%d;%d;%dmA" % (index % 2, 30 + index % 8, 40 + (index // 8) % 8)
write("every-cell-coloured.ans", bytes(cells))
# OSC strings never ended, and long parameter lists.
write("open-string.ans", b"\x1b]0;" + b"x" * (MB - 100))
write("long-parameters.ans", (b"\x1b[" + b"1;" * 1000 + b"m") * ((MB - 100) // 2003))
# An XBin as large as a reader makes: 4096 x 4096 cells in runs of 64.
header = b"XBIN\x1a" + struct.pack("<HHBB", 4096, 4096, 16, 0x04)
write("largest.xb", header + b"\xffA\x1f" * (4096 * 4096 // 64))
# An XBin whose header claims more than its bytes can hold.
write("claimed.xb", b"XBIN\x1a" + struct.pack("<HHBB", 65535, 256, 16, 0x04) + b"\xffA\x1f" * 100)
# A raw dump as wide as SAUCE gives one, nearly 1 MB of cells.
write("wide.bin", bytes(range(256)) * ((MB - 300) // 256) + sauce(0, 0, 5, 255))
EOF

printf '%-26s %-24s %8s %9s %s\n' input command seconds 'peak MB' 'exit status'
measure() {
  local input=$1
  shift
  local status=0 seconds kilobytes
  /usr/bin/time -o "$work/time" -f '%e %M' "$tool" "$@" >/dev/null 2>&1 || status=$?
  read -r seconds kilobytes <<<"$(tail -n 1 "$work/time")"
  printf '%-26s %-24s %8s %9d %s\n' "$input" "$1 ${*: -1}" "$seconds" $((kilobytes / 1024)) \
    "$status"
}
cd "$work"
for input in *.ans *.xb *.bin; do
  measure "$input" check "$input"
  for to in ans xb bin image source; do
    measure "$input" convert --to "$to" "$input" "out.$to"
  done
  if "$tool" png --help >/dev/null 2>&1; then
    measure "$input" png "$input" out.png
  fi
done
