#!/usr/bin/env bash
# The board's figures for Prometheus, as the node exporter takes them: DO
# with a [metrics] section writes a file that promtool passes, and a real
# prometheus-node-exporter, reading its own scratch textfile directory,
# serves every mervo_ metric with the figures of the lists. A run killed
# with SIGKILL (at the write and between the link and the rename, held
# there by strace, and after many random short delays) never leaves the
# collector half a file: the directory only ever holds whole *.prom files,
# and the next run clears what a killed one left.
mervo=$1
build=$2
source "$(dirname "$0")/lib.sh"

for tool in promtool prometheus-node-exporter curl strace; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (scripts/ensure-packages.sh installs it); skipping" >&2
    exit 77
  fi
done
[ -r "$E2E_FAKETIME_LIB" ] || { echo "libfaketime is not installed; skipping" >&2; exit 77; }

demo=$E2E_TMP/demo
tornado=$demo/tornado
textfiles=$E2E_TMP/textfiles
prom=$textfiles/mervo.prom
"$build/tools/make_demo" "$demo" >/dev/null || { echo "make_demo failed" >&2; exit 1; }
# Every user counted, the SysOp too, so that the messages add up over the cards.
sed -i '4s/^0/1/' "$demo/setup.dat"
mkdir "$textfiles"
printf '[metrics]\r\nfile = %s\r\n' "$prom" >"$demo/mervo.ini"

exporter_pid=
trap '[ -n "$exporter_pid" ] && kill "$exporter_pid" 2>/dev/null; e2e_cleanup' EXIT

# A sanitized build lets a preloaded library come first.
asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
run_do() { (cd "$demo" && "$@" "$mervo" DO </dev/null >"$E2E_TMP/out" 2>&1); }
do_at() {  # DO at a faked start, 2026-12-24 00:10:05 UTC; the run's length stays real
  (cd "$demo" && TZ=UTC at_time "2026-12-24 00:10:05" "$mervo" DO </dev/null >"$E2E_TMP/out" 2>&1)
}
started=1798071005

# --- One run: the file passes promtool and holds the figures of the lists.
do_at
check_eq "DO with [metrics]: exit status" "$?" 0
check_eq "DO with [metrics]: nothing said" "$(cat "$E2E_TMP/out")" ""
check "promtool passes the file" promtool check metrics <"$prom"
check_eq "the file's last byte is a line end" "$(tail -c 1 "$prom" | od -An -c | tr -d ' ')" '\n'

# What the file must hold: the figures of stat.lst, the messages of the
# cards, kilobytes as bytes.
mapfile -t stat < <(tr -d '\r' <"$tornado/mervo/stat.lst")
messages=$(tr -d '\r' <"$tornado/mervo/users.lst" | awk '/^Messages +:/ { sum += $3 } END { print sum }')
expected_figures() {
  printf '%s\n' "mervo_users ${stat[0]}" "mervo_calls ${stat[1]}" "mervo_uploaded_files ${stat[2]}" \
    "mervo_downloaded_files ${stat[3]}" "mervo_uploaded_bytes $((stat[4] * 1024))" \
    "mervo_downloaded_bytes $((stat[5] * 1024))" "mervo_messages $messages"
}
check_eq "users.tor's records are the users" "${stat[0]}" "$(($(stat -c %s "$tornado/users.tor") / 624))"
samples() { grep -v '^#' "$1"; }
check_eq "the board's figures" "$(samples "$prom" | head -n 7)" "$(expected_figures)"
run_time=$(samples "$prom" | awk '$1 == "mervo_last_run_timestamp_seconds" { print $2 }')
check "the run's start ($run_time) is the faked one" \
  awk -v t="$run_time" -v s="$started" 'BEGIN { exit !(t >= s && t < s + 60) }'
duration=$(samples "$prom" | awk '$1 == "mervo_last_run_duration_seconds" { print $2 }')
check "the run's length ($duration) is in seconds" \
  awk -v d="$duration" 'BEGIN { exit !(d ~ /^[0-9]+\.[0-9][0-9][0-9][0-9][0-9][0-9]$/ && d > 0 && d < 60) }'
families() { grep '^# TYPE ' "$1"; }
check_eq "one HELP and one TYPE for each of the nine metrics" \
  "$(grep -c '^# HELP mervo_' "$prom") $(families "$prom" | grep -c ' mervo_')" "9 9"
cp "$prom" "$E2E_TMP/first.prom"

# --- The node exporter serves every metric with its value and type.
prometheus-node-exporter --collector.disable-defaults --collector.textfile \
  --collector.textfile.directory="$textfiles" --web.listen-address=127.0.0.1:0 \
  >"$E2E_TMP/exporter.log" 2>&1 &
exporter_pid=$!
listening() { grep -o 'msg="Listening on" address=127\.0\.0\.1:[0-9]*' "$E2E_TMP/exporter.log"; }
e2e_until listening >/dev/null || { echo "the node exporter did not start:" >&2; cat "$E2E_TMP/exporter.log" >&2; exit 1; }
address=$(listening | sed 's/.*address=//')
scrape() { curl -fsS --max-time 5 "http://$address/metrics" >"$E2E_TMP/scraped" 2>/dev/null; }
e2e_until scrape || { echo "the node exporter at $address did not answer" >&2; exit 1; }
# Every sample of FILE is served with the same value (the exporter writes
# its figures as floating point, 7.6e+07 say); every family with its type.
served() {
  scrape || return 1
  awk 'NR == FNR { if ($0 !~ /^#/) want[$1] = $2; next }
       $0 !~ /^#/ && ($1 in want) { got[$1] = $2 }
       END { for (k in want) if (!(k in got) || got[k] + 0 != want[k] + 0) { print "not served: " k " " want[k]; bad = 1 }
             exit bad }' "$1" "$E2E_TMP/scraped" &&
    diff <(families "$1" | sort) <(grep '^# TYPE mervo_' "$E2E_TMP/scraped" | sort)
}
scrape_clean() { grep -qx 'node_textfile_scrape_error 0' "$E2E_TMP/scraped"; }
check "the exporter serves every metric as written" served "$prom"
check "the exporter read the file without error" scrape_clean

# --- Killed with SIGKILL at two moments of the write, held there by
# strace: the figures of a new user must not reach the collector in part.
cp "$tornado/users.tor" "$E2E_TMP/users.tor"
head -c 624 "$E2E_TMP/users.tor" >>"$tornado/users.tor"
whole() {  # FILE: promtool passes it, every family is there, the last line ended
  promtool check metrics <"$1" >/dev/null 2>&1 && [ "$(families "$1")" = "$(families "$E2E_TMP/first.prom")" ] &&
    [ "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\n' ]
}
# Only whole *.prom files; anything else is a hidden temporary the
# collector never reads.
only_whole_files() {
  local entry
  for entry in "$textfiles"/* "$textfiles"/.*; do
    case ${entry##*/} in
      . | .. | '*' | '.*') ;;
      .mervo.prom.??????) ;;
      *.prom) whole "$entry" || { echo "not whole: $entry" >&2; return 1; } ;;
      *) echo "unexpected: $entry" >&2; return 1 ;;
    esac
  done
}
# The index, among the syscalls named NAME of one traced run, of the one
# whose line matches PATTERN.
syscall_index() {
  awk -v name="$1(" -v pattern="$2" 'index($2, name) == 1 { n++; if ($0 ~ pattern) { print n; exit } }' "$E2E_TMP/trace"
}
(cd "$demo" && strace -f -o "$E2E_TMP/trace" -e trace=linkat,rename,renameat,renameat2 \
  env ASAN_OPTIONS="$asan_options" "$mervo" DO </dev/null >/dev/null 2>&1)
cp "$E2E_TMP/first.prom" "$prom"
link_at=$(syscall_index linkat 'mervo\.prom\.')
rename_at=$(syscall_index rename 'mervo\.prom"\)')
check "the traced run linked and renamed the file (linkat $link_at, rename $rename_at)" \
  test -n "$rename_at"
# killed_at NAME SYSCALL INDEX READY: DO held at the INDEXth SYSCALL until
# READY holds, then killed. (strace sees the held call's delay out even
# for a tracee that is gone, hence a short one: the run is held long
# before READY is looked for.)
killed_at() {
  local name=$1 pid
  rm -f "$E2E_TMP/pid"
  (cd "$demo" && exec strace -f -o /dev/null -e trace="$2" -e inject="$2:delay_enter=2s:when=$3" \
    sh -c 'echo $$ >"$0"; exec env ASAN_OPTIONS="$1" "$2" DO' "$E2E_TMP/pid" "$asan_options" "$mervo" \
    </dev/null >/dev/null 2>&1) &
  local tracer=$!
  e2e_until test -s "$E2E_TMP/pid"
  pid=$(cat "$E2E_TMP/pid")
  if $4 "$pid"; then
    kill -s KILL "$pid"
  else
    check "$name: reached" false
    kill -s KILL "$pid" 2>/dev/null
  fi
  # strace ends by the tracee's signal, which the shell would report.
  { wait "$tracer"; } 2>/dev/null
  check "$name: only whole .prom files" only_whole_files
  check_eq "$name: the old figures are in place" "$(cat "$prom")" "$(cat "$E2E_TMP/first.prom")"
  check "$name: the exporter serves the old figures" served "$E2E_TMP/first.prom"
  check "$name: the exporter read them without error" scrape_clean
}
writing() { e2e_until_writing "$1" "$textfiles"; }
hidden_beside() { e2e_until eval 'ls -A "$textfiles" | grep -q "^\.mervo\.prom\.[[:alnum:]]\{6\}$"'; }
if [ -n "$link_at" ]; then
  killed_at "killed with the file written, not yet linked" linkat "$link_at" writing
  check_eq "killed before the link: nothing beside the file" "$(ls -A "$textfiles")" "mervo.prom"
fi
if [ -n "$rename_at" ]; then
  killed_at "killed between the link and the rename" rename "$rename_at" hidden_beside
fi

# --- Many runs killed after random short delays, the collector read
# after each. The first run's length sets the delays' range; the seed
# is printed, so that E2E_SEED brings the same delays back.
seed=${E2E_SEED:-$$}
RANDOM=$seed
echo "random kills: seed $seed"
begun=$(e2e_now)
run_do env
length=$(awk -v a="$begun" -v b="$(e2e_now)" 'BEGIN { printf "%.3f", (b - a) * 1.5 }')
versions_ok=0
for ((i = 0; i < 40; i++)); do
  (cd "$demo" && exec env ASAN_OPTIONS="$asan_options" "$mervo" DO </dev/null >/dev/null 2>&1) &
  pid=$!
  delay=$(awk -v l="$length" -v r="$RANDOM" 'BEGIN { printf "%.4f", l * r / 32768 }')
  sleep "$delay"
  kill -s KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  only_whole_files || { check "random kill $i (after ${delay} s): only whole .prom files" false; continue; }
  scrape && scrape_clean && versions_ok=$((versions_ok + 1))
done
check_eq "after every random kill the exporter read a whole file" "$versions_ok" 40

# --- A run that goes well clears what the killed ones left and serves
# the new user.
run_do env
check_eq "DO after the kills: exit status" "$?" 0
check_eq "DO after the kills: only the file is left" "$(ls -A "$textfiles")" "mervo.prom"
mapfile -t stat < <(tr -d '\r' <"$tornado/mervo/stat.lst")
messages=$(tr -d '\r' <"$tornado/mervo/users.lst" | awk '/^Messages +:/ { sum += $3 } END { print sum }')
check_eq "the new user is counted" "${stat[0]}" "$(($(stat -c %s "$E2E_TMP/users.tor") / 624 + 1))"
check_eq "the board's figures after the kills" "$(samples "$prom" | head -n 7)" "$(expected_figures)"
check "the exporter serves the new figures" served "$prom"

# --- A link on the way to one of the program's own files is refused
# before anything is written.
ln -s "$tornado/users.tor" "$textfiles/users.prom"
printf '[metrics]\r\nfile = %s\r\n' "$textfiles/users.prom" >"$demo/mervo.ini"
before=$(cd "$demo" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha1sum)
run_do env
check_eq "a file that is users.tor: exit status" "$?" 1
check "a file that is users.tor: error 75 in line 222" grep -q 'Error # 75 in line # 222' "$E2E_TMP/out"
check "a file that is users.tor: the words name it" grep -q 'users.prom (\[metrics\] file in mervo.ini) is ' "$E2E_TMP/out"
check_eq "a file that is users.tor: nothing written" \
  "$(cd "$demo" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha1sum)" "$before"
rm "$textfiles/users.prom"

# --- With a history its figures follow, and the file still passes
# promtool and the exporter.
printf '[metrics]\r\nfile = %s\r\n[history]\r\nperiods = week\r\n' "$prom" >"$demo/mervo.ini"
run_do env
check_eq "DO with a history: exit status" "$?" 0
check "with a history: promtool passes the file" promtool check metrics <"$prom"
check "with a history: its counters follow" grep -qx '# TYPE mervo_history_calls_total counter' "$prom"
check_eq "with a history: its active users by window" \
  "$(grep -o '^mervo_active_users{days="[0-9]*"}' "$prom" | tr '\n' ' ')" \
  'mervo_active_users{days="7"} mervo_active_users{days="30"} mervo_active_users{days="180"} '
check "with a history: the exporter serves it" served "$prom"

e2e_finish
