#!/usr/bin/env bash
# Measures `mervo DO` on generated user files of 32,767 and 1,000,000
# records: wall time, peak memory, and the ratio to the I/O floor, which is
# reading the same users.tor and writing the same number of output bytes
# (synced to disk, as mervo does) with standard tools; and the same run
# again with the web page asked for in mervo.ini. Not a test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
bin=$PWD/build-bench
work=${BENCH_DIR:-$PWD/bench/out}
mkdir -p "$work"

best() {  # best of two runs of a command: prints "wall peak"
  local a b
  a=$("$bin/tools/measure" "$@")
  b=$("$bin/tools/measure" "$@")
  printf '%s\n%s\n' "$a" "$b" | sed -E 's/wall=([0-9.]+) peak_mib=([0-9.]+).*/\1 \2/' | sort -n | head -1
}

printf '%-10s %10s %10s %10s %8s %10s\n' records mervo_s floor_s ratio peak_mib web_s
for records in 32767 1000000; do
  dir=$work/$records
  mkdir -p "$dir/tornado/mervo"
  [ -f "$dir/tornado/users.tor" ] || "$bin/tools/make_demo" --generate "$records" "$dir/tornado/users.tor"
  printf 'tornado\r\n255\r\n200\r\n0\r\n1\r\n0\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n0\r\n1\r\n1\r\n' >"$dir/setup.dat"

  rm -f "$dir/mervo.ini"
  read -r mervo_s peak < <(cd "$dir" && best "$bin/src/mervo" DO)
  out_bytes=$(cat "$dir"/tornado/mervo/*.lst | wc -c)
  printf '[web]\npage = %s\n' "$dir/top10.html" >"$dir/mervo.ini"
  read -r web_s _ < <(cd "$dir" && best "$bin/src/mervo" DO)
  rm -f "$dir/mervo.ini"
  floor_cmd="cat '$dir/tornado/users.tor' >/dev/null && dd if=/dev/zero of='$dir/floor.bin' bs=1M iflag=count_bytes count=$out_bytes conv=fsync status=none"
  read -r floor_s _ < <(best bash -c "$floor_cmd")
  rm -f "$dir/floor.bin"
  ratio=$(awk -v a="$mervo_s" -v b="$floor_s" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  printf '%-10s %10s %10s %10s %8s %10s\n' "$records" "$mervo_s" "$floor_s" "$ratio" "$peak" "$web_s"
done
