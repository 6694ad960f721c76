#!/usr/bin/env bash
# Measures `mervo DO` on generated user files of 32,767 and 1,000,000
# records: wall time, peak memory, and the ratio to the I/O floor, which is
# reading the same users.tor and writing the same number of output bytes
# (synced to disk, as mervo does) with standard tools; and the same run
# again with the web page asked for in mervo.ini. The run and the floor are
# measured side by side, BENCH_PAIRS times (3) one after the other, so that
# a busy machine weighs on both alike: the best of each gives the ratio, the
# pairs give its spread. Then the board's history on 100,000 and
# 1,000,000 records (see the end). Not a test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
bin=$PWD/build-bench
work=${BENCH_DIR:-$PWD/bench/out}
mkdir -p "$work"

one() {  # one run of a command: prints "wall peak"
  "$bin/tools/measure" "$@" | sed -E 's/wall=([0-9.]+) peak_mib=([0-9.]+).*/\1 \2/'
}
best() {  # best of two runs of a command: prints "wall peak"
  { one "$@"; one "$@"; } | sort -n | head -1
}

pairs=${BENCH_PAIRS:-3}
printf '%-10s %10s %10s %10s %13s %8s %10s\n' records mervo_s floor_s ratio ratio_spread peak_mib web_s
for records in 32767 1000000; do
  dir=$work/$records
  mkdir -p "$dir/tornado/mervo"
  [ -f "$dir/tornado/users.tor" ] || "$bin/tools/make_demo" --generate "$records" "$dir/tornado/users.tor"
  printf 'tornado\r\n255\r\n200\r\n0\r\n1\r\n0\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n0\r\n1\r\n1\r\n' >"$dir/setup.dat"

  rm -f "$dir/mervo.ini"
  (cd "$dir" && "$bin/src/mervo" DO >/dev/null)  # the old lists a run replaces
  out_bytes=$(cat "$dir"/tornado/mervo/*.lst | wc -c)
  floor_cmd="cat '$dir/tornado/users.tor' >/dev/null && dd if=/dev/zero of='$dir/floor.bin' bs=1M iflag=count_bytes count=$out_bytes conv=fsync status=none"
  runs=()
  for ((pair = 0; pair < pairs; pair++)); do
    read -r mervo_wall mervo_peak < <(cd "$dir" && one "$bin/src/mervo" DO)
    read -r floor_wall _ < <(one bash -c "$floor_cmd")
    rm -f "$dir/floor.bin"
    runs+=("$mervo_wall $mervo_peak $floor_wall")
  done
  read -r mervo_s peak floor_s spread < <(printf '%s\n' "${runs[@]}" | awk '
    { r = ($3 > 0 ? $1 / $3 : 0); if (NR == 1 || $1 < m) m = $1; if (NR == 1 || $3 < f) f = $3
      if ($2 > p) p = $2; if (NR == 1 || r < lo) lo = r; if (r > hi) hi = r }
    END { printf "%.3f %.1f %.3f %.2f-%.2f\n", m, p, f, lo, hi }')
  printf '[web]\npage = %s\n' "$dir/top10.html" >"$dir/mervo.ini"
  read -r web_s _ < <(cd "$dir" && best "$bin/src/mervo" DO)
  rm -f "$dir/mervo.ini"
  ratio=$(awk -v a="$mervo_s" -v b="$floor_s" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  printf '%-10s %10s %10s %10s %13s %8s %10s\n' "$records" "$mervo_s" "$floor_s" "$ratio" "$spread" "$peak" "$web_s"
done

# The board's history ([history] in mervo.ini), side by side with the same
# run without it on the same users.tor, BENCH_PAIRS times: the run without
# it, then the first run of a new history; make_demo --add-calls 100 (1% of
# the users called), then the run without it and the night's history run.
# The best of each gives the ratios, the pairs their spread; the peak memory
# is the highest. Then how much the history grows per changed user, over
# five such nights.
printf '\n%-10s %8s %8s %6s %10s %8s %8s %6s %10s %8s %8s %10s\n' records plain_s first_s ratio spread \
  first_mib night_s ratio spread peak_mib db_mib B/changed
for records in 100000 1000000; do
  dir=$work/history-$records
  mkdir -p "$dir/tornado/mervo"
  [ -f "$dir/tornado/users.tor" ] || "$bin/tools/make_demo" --generate "$records" "$dir/tornado/users.tor"
  printf 'tornado\r\n255\r\n200\r\n0\r\n1\r\n0\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n0\r\n1\r\n1\r\n' >"$dir/setup.dat"
  db=$dir/tornado/mervo/history.db
  runs=()
  for ((pair = 0; pair < pairs; pair++)); do
    rm -f "$dir/mervo.ini" "$db"
    read -r plain _ < <(cd "$dir" && one "$bin/src/mervo" DO)
    printf '[history]\nperiods = week, month\n' >"$dir/mervo.ini"
    read -r first first_peak < <(cd "$dir" && one "$bin/src/mervo" DO)
    "$bin/tools/make_demo" --add-calls 100 "$dir/tornado/users.tor"
    rm -f "$dir/mervo.ini"
    read -r plain_night _ < <(cd "$dir" && one "$bin/src/mervo" DO)
    printf '[history]\nperiods = week, month\n' >"$dir/mervo.ini"
    read -r night night_peak < <(cd "$dir" && one "$bin/src/mervo" DO)
    runs+=("$plain $first $first_peak $plain_night $night $night_peak")
  done
  size_before=$(stat -c %s "$db")
  for night in 1 2 3 4 5; do
    "$bin/tools/make_demo" --add-calls 100 "$dir/tornado/users.tor"
    (cd "$dir" && "$bin/src/mervo" DO)
  done
  size_after=$(stat -c %s "$db")
  per_user=$(( (size_after - size_before) / (5 * (records / 100)) ))
  rm -f "$dir/mervo.ini"
  printf '%s\n' "${runs[@]}" | awk -v r="$records" -v s="$size_after" -v u="$per_user" '
    function low(i, v) { if (NR == 1 || v < lo[i]) lo[i] = v }
    function high(i, v) { if (NR == 1 || v > hi[i]) hi[i] = v }
    {
      low(1, $1); low(2, $2); low(4, $4); low(5, $5); high(3, $3); high(6, $6)
      low(7, $2 / $1); high(7, $2 / $1); low(8, $5 / $4); high(8, $5 / $4) }
    END {
      printf "%-10s %8.3f %8.3f %6.2f %10s %8s %8.3f %6.2f %10s %8s %8.1f %10s\n", r, lo[1], lo[2], lo[2] / lo[1],
        sprintf("%.2f-%.2f", lo[7], hi[7]), hi[3], lo[5], lo[5] / lo[4], sprintf("%.2f-%.2f", lo[8], hi[8]), hi[6],
        s / 1048576, u }'
done
