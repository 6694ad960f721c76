#!/usr/bin/env bash
# usage: scripts/benchmark.sh [lists | history | quiet | nights | all]   (default: lists, history, quiet)
#
# Measures `mervo DO`; not a test. Sections:
#   lists    the list run on generated user files of 32,767, 200,000 and
#            1,000,000 records, on tmpfs and on a real disk: wall time, peak
#            memory, and the ratio to the floor (tools/list_floor: read
#            users.tor, then put nine files of the same bytes in place as
#            mervo does: temporary, fsync, rename, directory fsync); then the
#            same run again with the web page asked for in mervo.ini.
#   history  the board's history on 100,000 and 1,000,000 records: the
#            first run, a night's run and the growth of the file.
#   quiet    a night on a board of 1,000,000 whose users have nearly all
#            gone quiet (unseen.lst lists them all), beside the same board's
#            night with nobody quiet and the run without history.
#   nights   night by night through a year of faked time (libfaketime), one
#            run a night at 23:55 with 1% of the users changing: only with
#            `nights` or `all`, as it takes minutes.
# The run and its floor are measured side by side, BENCH_PAIRS times (3) one
# after the other, so that a busy machine weighs on both alike: the best of
# each gives the ratio, the pairs give its spread. On a machine shared with
# other work the numbers are noisy: repeat, and take the best.
#
# BENCH_DIR     the real disk's work directory (bench/out of the tree)
# BENCH_TMPFS   the tmpfs one (/dev/shm/mervo-bench-$USER; none: skipped)
# BENCH_MERVO   another mervo to measure (an older build, say) with the
#               tools of this tree
# BENCH_NIGHTS  all | short: every night of the year, or nights 1-5, every
#               30th and 360-365 (default: all at 100,000 records, short at
#               1,000,000)
set -euo pipefail
cd "$(dirname "$0")/.."
sections=${1:-default}
case $sections in
  default | lists | history | quiet | nights | all) ;;
  *) sed -n 2p "$0" >&2; exit 2 ;;
esac
wants() { [ "$sections" = all ] || [ "$sections" = "$1" ] || { [ "$sections" = default ] && [ "$1" != nights ]; }; }

scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
bin=$PWD/build-bench
mervo=${BENCH_MERVO:-$bin/src/mervo}
work=${BENCH_DIR:-$PWD/bench/out}
tmpfs=${BENCH_TMPFS:-/dev/shm/mervo-bench-${USER:-$(id -un)}}
pairs=${BENCH_PAIRS:-3}
mkdir -p "$work"

one() {  # one run of a command: prints "wall peak"
  "$bin/tools/measure" "$@" | sed -E 's/wall=([0-9.]+) peak_mib=([0-9.]+).*/\1 \2/'
}
best() {  # best of two runs of a command: prints "wall peak"
  { one "$@"; one "$@"; } | sort -n | head -1
}
fs_type() { df -T "$1" | awk 'NR == 2 { print $2 }'; }

# A Tornado directory of `records` generated users under `dir`.
tornado_dir() {
  local dir=$1 records=$2
  mkdir -p "$dir/tornado/mervo"
  [ -f "$dir/tornado/users.tor" ] || "$bin/tools/make_demo" --generate "$records" "$dir/tornado/users.tor"
  printf 'tornado\r\n255\r\n200\r\n0\r\n1\r\n0\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n0\r\n1\r\n1\r\n' >"$dir/setup.dat"
}

# --- lists: the list run against its floor -------------------------------
lists_on() {  # lists_on WORK_DIR: one line per size
  local base=$1
  printf '%-7s %-9s %9s %9s %7s %11s %9s %8s\n' fs records mervo_s floor_s ratio ratio_spread peak_mib web_s
  for records in 32767 200000 1000000; do
    local dir=$base/$records
    tornado_dir "$dir" "$records"
    rm -f "$dir/mervo.ini"
    mkdir -p "$dir/floor"
    # The old lists a run replaces, for mervo and for the floor alike.
    (cd "$dir" && "$mervo" DO >/dev/null)
    "$bin/tools/list_floor" "$dir/tornado/mervo" "$dir/tornado/users.tor" "$dir/floor" >/dev/null
    local runs=() pair mervo_wall mervo_peak floor_wall
    for ((pair = 0; pair < pairs; pair++)); do
      read -r mervo_wall mervo_peak < <(cd "$dir" && one "$mervo" DO)
      floor_wall=$("$bin/tools/list_floor" "$dir/tornado/mervo" "$dir/tornado/users.tor" "$dir/floor" |
        sed -E 's/wall=([0-9.]+).*/\1/')
      runs+=("$mervo_wall $mervo_peak $floor_wall")
    done
    local mervo_s peak floor_s spread web_s
    read -r mervo_s peak floor_s spread < <(printf '%s\n' "${runs[@]}" | awk '
      { r = ($3 > 0 ? $1 / $3 : 0); if (NR == 1 || $1 < m) m = $1; if (NR == 1 || $3 < f) f = $3
        if ($2 > p) p = $2; if (NR == 1 || r < lo) lo = r; if (r > hi) hi = r }
      END { printf "%.3f %.1f %.3f %.2f-%.2f\n", m, p, f, lo, hi }')
    printf '[web]\npage = %s\n' "$dir/top10.html" >"$dir/mervo.ini"
    read -r web_s _ < <(cd "$dir" && best "$mervo" DO)
    rm -f "$dir/mervo.ini"
    local ratio
    ratio=$(awk -v a="$mervo_s" -v b="$floor_s" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    printf '%-7s %-9s %9s %9s %7s %11s %9s %8s\n' "$(fs_type "$base")" "$records" "$mervo_s" "$floor_s" "$ratio" \
      "$spread" "$peak" "$web_s"
  done
}

if wants lists; then
  echo "== lists: mervo DO against the floor (best of $pairs pairs)"
  if [ -n "$tmpfs" ] && mkdir -p "$tmpfs" && [ "$(fs_type "$tmpfs")" = tmpfs ]; then
    lists_on "$tmpfs"
    # Its files are memory the machine wants back.
    rm -rf "$tmpfs"
  else
    echo "(no tmpfs at '$tmpfs': skipped)"
  fi
  lists_on "$work"
fi

# --- history: a first run and a night, side by side with the plain run -----
# The board's history ([history] in mervo.ini), side by side with the same
# run without it on the same users.tor, BENCH_PAIRS times: the run without
# it, then the first run of a new history; make_demo --add-calls 100 (1% of
# the users called), then the run without it and the night's history run.
# The best of each gives the ratios, the pairs their spread; the peak memory
# is the highest. Then how much the history grows per changed user, over
# five such nights.
if wants history; then
  echo
  echo "== history: the first run and a night's run against the run without history"
  printf '%-10s %8s %8s %6s %10s %8s %8s %6s %10s %8s %8s %10s\n' records plain_s first_s ratio spread \
    first_mib night_s ratio spread peak_mib db_mib B/changed
  for records in 100000 1000000; do
    dir=$work/history-$records
    tornado_dir "$dir" "$records"
    db=$dir/tornado/mervo/history.db
    runs=()
    for ((pair = 0; pair < pairs; pair++)); do
      rm -f "$dir/mervo.ini" "$db"
      read -r plain _ < <(cd "$dir" && one "$mervo" DO)
      printf '[history]\nperiods = week, month\n' >"$dir/mervo.ini"
      read -r first first_peak < <(cd "$dir" && one "$mervo" DO)
      "$bin/tools/make_demo" --add-calls 100 "$dir/tornado/users.tor"
      rm -f "$dir/mervo.ini"
      read -r plain_night _ < <(cd "$dir" && one "$mervo" DO)
      printf '[history]\nperiods = week, month\n' >"$dir/mervo.ini"
      read -r night night_peak < <(cd "$dir" && one "$mervo" DO)
      runs+=("$plain $first $first_peak $plain_night $night $night_peak")
    done
    size_before=$(stat -c %s "$db")
    for night in 1 2 3 4 5; do
      "$bin/tools/make_demo" --add-calls 100 "$dir/tornado/users.tor"
      (cd "$dir" && "$mervo" DO)
    done
    size_after=$(stat -c %s "$db")
    per_user=$(((size_after - size_before) / (5 * (records / 100))))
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
fi

# --- quiet: a night when nearly everyone has gone quiet --------------------
# A new history's first run at 2026-01-01 23:55 (TZ=UTC, faked by
# libfaketime), then make_demo --add-calls 100 (1% of the users called).
# From that same state (the history copied back, the lists linked back as
# they were, so that the run finds its own last lists), BENCH_PAIRS times
# one after the other: the run without history, the night of 2026-01-02
# (nobody quiet) and the night of 2026-03-31 (all but that 1% unseen for 89
# days: unseen.lst holds nearly the whole board). The best wall of each and
# the highest peak; the quiet night's extra over the night with nobody quiet.
quiet_state() {  # quiet_state DIR RECORDS: the state both nights start from
  local dir=$1 mervo_dir=$1/tornado/mervo
  rm -rf "$dir"
  tornado_dir "$dir" "$2"
  printf '[history]\nperiods = week, month\n' >"$dir/mervo.ini"
  (cd "$dir" && TZ=UTC LD_PRELOAD="$faketime_lib" FAKETIME="@2026-01-01 23:55:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    "$mervo" DO >/dev/null)
  "$bin/tools/make_demo" --add-calls 100 "$dir/tornado/users.tor"
  mkdir -p "$dir/state"
  cp -a "$mervo_dir/history.db" "$dir/state/"
  ln "$mervo_dir"/*.lst "$dir/state/"
}
quiet_restore() {
  local dir=$1 mervo_dir=$1/tornado/mervo
  rm -f "$mervo_dir"/*
  ln "$dir"/state/*.lst "$mervo_dir/"
  cp -a "$dir/state/history.db" "$mervo_dir/"
  sync "$mervo_dir/history.db"
}
quiet_night() {  # quiet_night DIR DATE: "wall peak"
  quiet_restore "$1"
  (cd "$1" && one env TZ=UTC LD_PRELOAD="$faketime_lib" FAKETIME="@$2 23:55:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    "$mervo" DO 2>/dev/null)
}

if wants quiet; then
  faketime_lib=${FAKETIME_LIB:-/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1}
  echo
  echo "== quiet: a night when nearly every user has gone quiet, against nobody quiet and the run without history"
  if [ ! -f "$faketime_lib" ]; then
    echo "(no libfaketime at $faketime_lib: skipped)"
  else
    printf '%-10s %8s %8s %8s %8s %9s %9s %11s\n' records plain_s none_s quiet_s extra_s none_mib quiet_mib unseen_mib
    for records in ${BENCH_QUIET_RECORDS:-1000000}; do
      dir=$work/quiet-$records
      quiet_state "$dir" "$records"
      runs=()
      for ((pair = 0; pair < pairs; pair++)); do
        quiet_restore "$dir"
        mv "$dir/mervo.ini" "$dir/history.ini"
        read -r plain _ < <(cd "$dir" && one "$mervo" DO)
        mv "$dir/history.ini" "$dir/mervo.ini"
        read -r none none_peak < <(quiet_night "$dir" 2026-01-02)
        read -r quiet quiet_peak < <(quiet_night "$dir" 2026-03-31)
        runs+=("$plain $none $none_peak $quiet $quiet_peak")
      done
      unseen=$(stat -c %s "$dir/tornado/mervo/unseen.lst")
      printf '%s\n' "${runs[@]}" | awk -v r="$records" -v u="$unseen" '
        function low(i, v) { if (NR == 1 || v < lo[i]) lo[i] = v }
        function high(i, v) { if (NR == 1 || v > hi[i]) hi[i] = v }
        { low(1, $1); low(2, $2); high(3, $3); low(4, $4); high(5, $5) }
        END {
          printf "%-10s %8.3f %8.3f %8.3f %8.3f %9.1f %9.1f %11.1f\n", r, lo[1], lo[2], lo[4], lo[4] - lo[2], hi[3],
            hi[5], u / 1048576 }'
    done
  fi
fi

# --- nights: a year of the history, night by night -------------------------
# A new history on a fresh users.tor; before each night make_demo --night N
# 100 moves the figures of 1% of the users (others each night), and mervo DO
# runs at 23:55 of that night's date (TZ=UTC), faked by libfaketime, with
# the periods of BENCH_PERIODS, a year each: by default `week, month` (the
# README's), then `day, week, month, year` (a year's baseline holds a state
# of everyone who changed since New Year), and the default keep_days. With
# the short schedule only nights 1-5, every 30th and 360-365 are run: the
# history then sees gaps of days between its runs, and holds fewer runs on
# night 365 than a board that ran every night would. The plain run is the
# same users.tor without [history]; nights 1, 5 and 365 are the best of
# BENCH_REPEATS runs from the same state; the fold night is the slowest
# night after night 5, run once (where the history folds its old runs, if a
# night costs more for it; on a busy machine it may be noise); B/changed is
# the history file's growth from night 1 to the last night, per changed
# user and night run.
nights_for() {  # nights_for RECORDS: the nights to run
  local schedule=${BENCH_NIGHTS:-}
  [ -n "$schedule" ] || { [ "$1" -le 100000 ] && schedule=all || schedule=short; }
  if [ "$schedule" = all ]; then
    seq 1 365
  else
    { seq 1 5; seq 30 30 330; seq 360 365; } | sort -nu
  fi
}

# The state a repeated night starts from: the history and the lists, which
# the history knows by their inode, but for users.lst, the largest, which
# is replaced whatever it holds. The copy is synced, so that its writeback
# does not weigh on the run.
state_entries() { find "$1" -mindepth 1 -maxdepth 1 ! -name users.lst; }
keep_state() {
  rm -rf "$2" && mkdir -p "$2"
  state_entries "$1" | while read -r entry; do cp -a "$entry" "$2/"; done
}
restore_state() {
  state_entries "$1" | while read -r entry; do rm -rf "$entry"; done
  cp -a "$2/." "$1/"
  if [ -f "$1/history.db" ]; then sync "$1/history.db"; fi
}

# A year of nights on a new history of RECORDS users with PERIODS: one line.
nights_of() {  # nights_of RECORDS PERIODS
  local records=$1 periods=$2 tag
  tag=$(tr -d ' ' <<<"$periods" | sed -E 's/([a-z])[a-z]*/\1/g; s/,//g')
  local dir=$work/nights-$records-$tag
  rm -rf "$dir"
  tornado_dir "$dir" "$records"
  local db=$dir/tornado/mervo/history.db log=$dir/nights.log
  : >"$log"
  printf '[history]\nperiods = %s\n' "$periods" >"$dir/mervo.ini"
  local size_first=0 made=0 night date repeats runs repeat wall peak plain
  for night in $(nights_for "$records"); do
    "$bin/tools/make_demo" --night "$night" 100 "$dir/tornado/users.tor"
    date=$(date -u -d "2026-01-01 + $((night - 1)) days" +%Y-%m-%d)
    # Nights 1, 5 and 365 are run BENCH_REPEATS times (3) from the same
    # state, and the best counts; the others once.
    repeats=1
    case $night in 1 | 5 | 365) repeats=${BENCH_REPEATS:-3} ;; esac
    [ "$repeats" -gt 1 ] && keep_state "$dir/tornado/mervo" "$dir/before-night"
    runs=()
    for ((repeat = 1; repeat <= repeats; repeat++)); do
      [ "$repeat" -gt 1 ] && restore_state "$dir/tornado/mervo" "$dir/before-night"
      runs+=("$(cd "$dir" && one env TZ=UTC LD_PRELOAD="$faketime_lib" FAKETIME="@$date 23:55:00" \
        FAKETIME_DONT_FAKE_MONOTONIC=1 "$mervo" DO)")
    done
    rm -rf "$dir/before-night"
    read -r wall peak < <(printf '%s\n' "${runs[@]}" | sort -n | awk 'NR == 1 { w = $1 } $2 > p { p = $2 } END { print w, p }')
    echo "$night $wall $peak $(stat -c %s "$db")" >>"$log"
    [ "$night" -eq 1 ] && size_first=$(stat -c %s "$db")
    made=$((made + 1))
  done
  mv "$dir/mervo.ini" "$dir/history.ini"
  read -r plain _ < <(cd "$dir" && best "$mervo" DO)
  mv "$dir/history.ini" "$dir/mervo.ini"
  awk -v r="$records" -v p="$tag" -v made="$made" -v plain="$plain" -v first_size="$size_first" \
    -v changed=$((records / 100)) '
    { t[$1] = $2; if ($3 > peak) peak = $3; last = $1; size = $4
      if ($1 > 5 && $2 > fold) { fold = $2; fold_night = $1 } }
    END {
      growth = (made > 1 ? (size - first_size) / ((made - 1) * changed) : 0)
      printf "%-10s %-8s %-6s %8.3f %8.3f %8.3f %8.3f %14.3f %8s %10.1f %10.0f\n", r, p, made, plain, t[1], t[5],
        t[last], fold, "(" fold_night ")", peak, growth }' "$log"
}

if wants nights; then
  faketime_lib=${FAKETIME_LIB:-/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1}
  [ -f "$faketime_lib" ] || { echo "no libfaketime at $faketime_lib (apt-get install libfaketime)" >&2; exit 1; }
  echo
  echo "== nights: a year of history, one run a night at 23:55 (1% of the users change each night)"
  printf '%-10s %-8s %-6s %8s %8s %8s %8s %14s %8s %10s %10s\n' records periods nights plain_s first_s night5_s \
    night365_s fold_s '(night)' peak_mib B/changed
  IFS=';' read -r -a period_sets <<<"${BENCH_PERIODS:-week, month;day, week, month, year}"
  for records in ${BENCH_NIGHT_RECORDS:-100000 1000000}; do
    for periods in "${period_sets[@]}"; do
      nights_of "$records" "$periods"
    done
  done
  echo "(periods: w week, m month, d day, y year; each night's wall, peak and history size: nights.log under"
  echo " $work/nights-RECORDS-PERIODS)"
fi
