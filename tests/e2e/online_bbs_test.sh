#!/usr/bin/env bash
# DO on a BBS that is online: display scripts read the lists while DO
# replaces them, and Tornado writes to users.tor while DO reads it.
#  - A reader that reads topcall.lst, stat.lst and users.lst over and over
#    while DO runs again and again over user files that give other lists
#    only ever sees complete versions of them.
#  - A users.tor that grows (records appended) or shrinks (cut short) in the
#    middle of a run gives a full set of lists that agree with each other
#    and with users.tor as it stood still at the end: the run scans it
#    again. One that never stays still ends the run after five scans, with
#    the old lists as they were.
mervo=$1
build=$2
source "$(dirname "$0")/lib.sh"

crlf() { printf '%s\r\n' "$@"; }

# Under the sanitizers every run is many times slower and finds nothing
# more in a long scan than in a short one: fewer runs and a smaller user
# file, with the same checks.
if grep -q '^MERVO_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  runs=11 records=60000
else
  runs=31 records=300000
fi
# users.tor is cut short this many records into the run, and 300 bytes
# into the next record.
cut_records=$((records / 3))
list_names=(users stat topcall topcps topdlf topdlkb toppost topulf topulkb)

# A Tornado directory in $1 with the users.tor in $2; every flag "1", so
# that everyone counts everywhere and the lists can be checked by sums.
make_bbs() {
  mkdir -p "$1/tornado/mervo"
  crlf tornado 255 200 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 >"$1/setup.dat"
  cp "$2" "$1/tornado/users.tor"
}
# DO with no terminal, as cron or a BBS event starts it.
run_do() { (cd "$1" && "$mervo" DO </dev/null >"$E2E_TMP/do.out" 2>&1); }

# --- Reading while DO replaces the lists.
variants=$E2E_TMP/variants
versions=$E2E_TMP/versions
mkdir -p "$variants" "$versions"
"$build/tools/make_demo" "$E2E_TMP/demo" >/dev/null || { echo "make_demo failed" >&2; exit 1; }
cp "$E2E_TMP/demo/tornado/users.tor" "$variants/v0"
"$build/tools/make_demo" --generate 2000 "$variants/v1" || exit 1
"$build/tools/make_demo" --generate 3000 "$variants/v2" || exit 1
# Each variant's complete lists, from a run of its own.
for v in v0 v1 v2; do
  make_bbs "$E2E_TMP/expect-$v" "$variants/$v"
  run_do "$E2E_TMP/expect-$v" || { echo "DO over $v failed" >&2; exit 1; }
  cp -r "$E2E_TMP/expect-$v/tornado/mervo" "$versions/$v"
done
distinct_versions() { sha1sum "$versions"/v*/"$1" | awk '{ print $1 }' | sort -u | wc -l; }
for name in topcall stat users; do
  check_eq "the variants give three versions of $name.lst" "$(distinct_versions $name.lst)" 3
done

bbs=$E2E_TMP/bbs
make_bbs "$bbs" "$variants/v0"
run_do "$bbs" || { echo "DO over v0 failed" >&2; exit 1; }
"$build/tools/list_reader" "$E2E_TMP/stop" "$E2E_TMP/ready" "$versions" "$bbs/tornado/mervo" \
  topcall.lst stat.lst users.lst >"$E2E_TMP/reader.out" &
reader=$!
e2e_until test -e "$E2E_TMP/ready" || echo "the reader did not start" >&2
failed_runs=0
for ((i = 1; i <= runs; i++)); do
  # Tornado replaces its user file whole, by a rename.
  cp "$variants/v$((i % 3))" "$bbs/tornado/users.tor.new"
  mv "$bbs/tornado/users.tor.new" "$bbs/tornado/users.tor"
  run_do "$bbs" || failed_runs=$((failed_runs + 1))
done
touch "$E2E_TMP/stop"
wait "$reader"
reader_status=$?
sed 's/^/  /' "$E2E_TMP/reader.out"
read -r reads partial < <(sed -n 's/^in all: \([0-9]*\) reads, \([0-9]*\) partial.*/\1 \2/p' "$E2E_TMP/reader.out")
echo "concurrent reader: $runs runs of DO, ${reads:-?} reads, ${partial:-?} partial"
check_eq "every DO run succeeded" "$failed_runs" 0
check_eq "the reader saw only complete files" "$reader_status" 0
check "the reader read" test "${reads:-0}" -gt 0
check_eq "no partial read" "${partial:-?}" 0
# It read v0 first and the last run's variant at the end, at the least.
check "the reader saw the lists change" grep -q '^topcall.lst: .* [23] of 3 versions seen' "$E2E_TMP/reader.out"
for name in "${list_names[@]}"; do
  check "$name.lst as the last run left it" cmp -s "$bbs/tornado/mervo/$name.lst" "$versions/v$((runs % 3))/$name.lst"
done
check "no temporary file left" test -z "$(find "$bbs" -name '.*')"

# --- users.tor changing under a run.
"$build/tools/make_demo" --generate $records "$variants/big" || exit 1
# A record that would top every list: a user Tornado adds during the run.
"$build/tools/make_demo" --top-user "Late Caller" "$E2E_TMP/late.rec" || exit 1
check_eq "the late record is one record" "$(stat -c %s "$E2E_TMP/late.rec")" 624

# The run has its first temporary file open: users.tor is measured and
# being read. The run is held there (lib.sh's e2e_hold_library) while
# users.tor changes: a whole pass takes a tenth of a second, less than
# this shell may need for the change on a busy machine.
until_writing() { e2e_until_writing "$2" "$1/tornado/mervo"; }
hold_library=$(e2e_hold_library) || { echo "the library that holds a run was not built" >&2; exit 1; }
held_do() {  # DIR OUT: DO in DIR, to be held at its first temporary file
  e2e_arm_hold
  (cd "$1" && exec env LD_PRELOAD="$hold_library" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$mervo" DO </dev/null >"$2" 2>&1) &
}

# From the cards of users.lst: how many, their calls total and highest
# calls, the last card's number, the last card with a name and the first
# without one (0 for none).
card_figures() {
  LC_ALL=C awk '
    /^-+ [0-9]+ -+\r$/ { cards++; last = $2 }
    /^Name          : / { if ($0 == "Name          : \r") { if (!unnamed) unnamed = last } else named = last }
    /^Calls         : / { calls += $3; if ($3 > most) most = $3 }
    END { printf "%d %.0f %.0f %d %d %d\n", cards, calls, most, last, named, unnamed }
  ' "$1"
}
# The 15 numbers of the statistics section of users.lst, as stat.lst has them.
section_numbers() {
  LC_ALL=C sed -n '/^-* Statistics -*\r$/,$p' "$1" | LC_ALL=C sed -n 's/^ [A-Za-z ]* : \(-\{0,1\}[0-9]*\)\r$/\1/p'
}

# consistent NAME DIR N [LATE]: the nine lists of DIR are whole and agree
# with each other and with N records; with LATE, the late record (appended
# last) tops every list, otherwise nothing of it is there.
consistent() {
  local name=$1 out=$2/tornado/mervo n=$3 late=${4:-} cards calls most last named unnamed
  for list in "${list_names[@]}"; do check "$name: $list.lst there" test -f "$out/$list.lst"; done
  check "$name: stat.lst is 15 numbers" test "$(grep -c $'^-\\{0,1\\}[0-9][0-9]*\r$' "$out/stat.lst")" = 15 -a \
    "$(wc -l <"$out/stat.lst")" = 15
  check_eq "$name: stat.lst counts the measured records" "$(head -1 "$out/stat.lst" | tr -d '\r')" "$n"
  check_eq "$name: users.lst's statistics are stat.lst's" "$(section_numbers "$out/users.lst")" \
    "$(tr -d '\r' <"$out/stat.lst")"
  check "$name: users.lst ends with its footer" test "$(tail -c 82 "$out/users.lst" | head -c 3 | od -An -tx1 | tr -d ' \n')" = 2020c0
  read -r cards calls most last named unnamed < <(card_figures "$out/users.lst")
  check_eq "$name: one card per record" "$cards $last" "$n $n"
  check_eq "$name: the calls total is the cards' sum" "$calls" "$(sed -n 2p "$out/stat.lst" | tr -d '\r')"
  check_eq "$name: the top caller has the most calls of any card" "$(sed -n 2p "$out/topcall.lst" | tr -d '\r')" "$most"
  check_eq "$name: ten top callers" "$(wc -l <"$out/topcall.lst")" 20
  if [ -n "$late" ]; then
    for list in topcall topcps topdlf topdlkb toppost topulf topulkb; do
      check_eq "$name: the late record tops $list.lst" "$(head -1 "$out/$list.lst" | tr -d '\r')" "Late Caller"
    done
    check_eq "$name: the late record is the last card" "$(grep -a 'Name          : ' "$out/users.lst" | tail -1 | tr -d '\r')" \
      "Name          : Late Caller"
  else
    for list in topcall topcps topdlf topdlkb toppost topulf topulkb; do
      check "$name: nothing of the late record in $list.lst" test -z "$(grep -a 'Late Caller' "$out/$list.lst")"
    done
    check "$name: nothing of the late record in users.lst" test -z "$(grep -a -m1 'Late Caller' "$out/users.lst")"
  fi
  check "$name: no temporary file left" test -z "$(find "$2" -name '.*')"
}

# Not ended, nor ended and waiting to be reaped.
running() {
  local state
  read -r _ _ state _ 2>/dev/null <"/proc/$1/stat" && [ "$state" != Z ]
}

# Records appended while DO reads: a burst once the run is under way, as
# Tornado adds a few callers; the run scans users.tor again once it has
# stayed still, and lists them all.
grow=$E2E_TMP/grow
make_bbs "$grow" "$variants/big"
held_do "$grow" "$E2E_TMP/grow.out"
pid=$!
check "growing: the run got under way" e2e_until_held
check "growing: the run is writing" until_writing "$grow" "$pid"
appended=0
while [ $appended -lt 50 ]; do
  cat "$E2E_TMP/late.rec" >>"$grow/tornado/users.tor"
  appended=$((appended + 1))
done
e2e_release_hold
wait "$pid"
check_eq "growing: DO succeeded" "$?" 0
consistent growing "$grow" $((records + appended)) late
rm -rf "$grow" # a few hundred megabytes

# Cut short while DO reads, 300 bytes into the record after cut_records:
# the lists are those of the records left, with no card for a vanished one
# (the 300 bytes round down to no record).
cut=$E2E_TMP/cut
make_bbs "$cut" /dev/null
cp "$variants/big" "$cut/tornado/users.tor"
held_do "$cut" "$E2E_TMP/cut.out"
pid=$!
check "cut short: the run got under way" e2e_until_held
check "cut short: the run is writing" until_writing "$cut" "$pid"
truncate -s $((cut_records * 624 + 300)) "$cut/tornado/users.tor"
e2e_release_hold
wait "$pid"
check_eq "cut short: DO succeeded" "$?" 0
consistent "cut short" "$cut" $cut_records
read -r cards calls most last named unnamed < <(card_figures "$cut/tornado/mervo/users.lst")
check_eq "cut short: no card without a name" "$unnamed" 0
rm -rf "$cut"

# Written to all the time: five scans, then the run gives up, and the lists
# of the last run stay.
busy=$E2E_TMP/busy
make_bbs "$busy" "$variants/v1"
run_do "$busy" || { echo "DO over v1 failed" >&2; exit 1; }
cp "$variants/big" "$busy/tornado/users.tor"
before=$(sha1sum "$busy"/tornado/mervo/*)
(cd "$busy" && exec "$mervo" DO </dev/null >"$E2E_TMP/busy.out" 2>&1) &
pid=$!
while running "$pid"; do touch "$busy/tornado/users.tor"; done
wait "$pid"
status=$?
check_eq "never still: DO gave up" "$status $(head -1 "$E2E_TMP/busy.out")" \
  "1  Warning!!! Error # 70 in line # 333 . Please Connect To Author at 2:463/59.37!"
check "never still: the words say why" grep -q "changed while mervo read it, in each of 5 runs" "$E2E_TMP/busy.out"
check_eq "never still: the old lists as they were" "$(sha1sum "$busy"/tornado/mervo/*)" "$before"
check "never still: no temporary file left" test -z "$(find "$busy" -name '.*')"
rm "$variants/big"

e2e_finish
