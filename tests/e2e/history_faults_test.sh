#!/usr/bin/env bash
# The history's faults through the real program and a real SQLite file: a
# history file that is not one (garbage, another program's database, a
# newer schema), or that cannot be read or written, is told before any
# list is written; a full disk during the history's transaction leaves the
# lists current, or all old where they met it first, and the history at
# its last good state; a SIGKILL at any
# moment, then one good run, leaves a sound history and a whole set of
# lists; a reader holding the file delays a run without breaking it, for
# the lock wait at most and saying so; WAL from outside is left; a journal
# that is not the history's own is refused; an empty file beside the
# history, as the sqlite3 shell makes, is told as such.
set -u
# The files a test makes for itself get the usual bits whatever umask it
# was started with (a strict one would shut out the runs as nobody); a case
# about the umask sets its own.
umask 022
mervo=$1
build=$2
export LC_ALL=C
command -v sqlite3 >/dev/null || { echo "SKIP: the sqlite3 shell is not installed"; exit 77; }
root=$(mktemp -d)
cleanup() {
  mountpoint -q "$root/disk" 2>/dev/null && umount "$root/disk"
  rm -rf "$root"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $case: $*"; failures=$((failures + 1)); }

lists="users.lst stat.lst topcall.lst topcps.lst topdlf.lst topdlkb.lst toppost.lst topulf.lst topulkb.lst"
week_lists="topcallw.lst topcpsw.lst topdlfw.lst topdlkbw.lst toppostw.lst topulfw.lst topulkbw.lst"

# A demo directory with a history of one run and a second night's users.
fresh() {
  rm -rf "$root/d"
  "$build/tools/make_demo" "$root/d" >/dev/null
  printf '[history]\nperiods = week\n' >"$root/d/mervo.ini"
  (cd "$root/d" && "$mervo" DO </dev/null >/dev/null 2>&1) || fail "the first run failed"
  "$build/tools/make_demo" --add-calls 2 "$root/d/tornado/users.tor"
  snapshot
}
db() { echo "$root/d/tornado/mervo/history.db"; }
lists_sum() { (cd "$root/d/tornado/mervo" && cat $lists $week_lists | md5sum); }
snapshot() { lists_sum >"$root/lists.sum"; }
lists_unchanged() { lists_sum | cmp -s - "$root/lists.sum" || fail "a list was changed"; }
runs_recorded() { sqlite3 "$(db)" "SELECT count(*) FROM run"; }
run() {  # run STATUS WORDS-PATTERN [as user]
  local status
  (cd "$root/d" && "${runner[@]}" "$mervo" DO </dev/null >"$root/out" 2>"$root/err")
  status=$?
  [ "$status" -eq "$1" ] || fail "exit status $status, wanted $1: $(cat "$root/err")"
  [ -z "$2" ] || grep -q -- "$2" "$root/err" || fail "no words like '$2': $(cat "$root/err")"
}
runner=()
d=$(mkdir -p "$root/d" && cd "$root/d" && pwd -P)

refused() {  # refused NAME SETUP-COMMAND WORDS
  case=$1; fresh; bash -c "$2"
  local before; before=$(md5sum <"$(db)")
  run 1 "$3"
  grep -qF "mv $d/tornado/mervo/history.db $d/tornado/mervo/history.db.old" "$root/err" ||
    fail "the words do not say how to move it aside: $(cat "$root/err")"
  lists_unchanged
  [ "$(md5sum <"$(db)")" = "$before" ] || fail "the history file was changed"
}
refused "garbage" "head -c 5000 /dev/urandom >'$(db)'" "is not a MERVO history: it is no SQLite database"
refused "another program's database" "rm '$(db)'; sqlite3 '$(db)' 'CREATE TABLE mail(id)'" "another program's SQLite database"
refused "a newer schema" "sqlite3 '$(db)' 'PRAGMA user_version=4'" "written by a newer MERVO"

if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1 && command -v setpriv >/dev/null; then
  runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  for kind in read-only unreadable; do
    case="a $kind history"; fresh; chown -R nobody "$root/d" && chmod 755 "$root"
    if [ "$kind" = read-only ]; then chmod 444 "$(db)"; words="can only be read"; else chmod 000 "$(db)"; words="cannot be opened"; fi
    run 1 "$words"
    # The user's own file: the narrow mend, never the history moved aside.
    grep -qF "chmod u+rw $d/tornado/mervo/history.db" "$root/err" || fail "no mend of the bits: $(cat "$root/err")"
    grep -qF "mv " "$root/err" && fail "moves the history aside: $(cat "$root/err")"
    lists_unchanged
  done
  # Another user's board: run as its owner.
  case="a history of another user"; fresh; chown -R daemon "$root/d"; chmod o+w "$root/d/tornado/mervo"
  chmod 444 "$(db)"
  run 1 "can only be read by user nobody"
  grep -qF "run mervo as user daemon, who owns it" "$root/err" || fail "no owner named: $(cat "$root/err")"
  grep -qF "mv " "$root/err" && fail "moves the history aside: $(cat "$root/err")"
  lists_unchanged
  runner=()
fi

case="a link to the history"; fresh
mv "$(db)" "$root/elsewhere.db" && ln -s "$root/elsewhere.db" "$(db)"
run 0 ""
[ -L "$(db)" ] || fail "the link was replaced"
[ "$(sqlite3 "$root/elsewhere.db" 'SELECT count(*) FROM run')" = 2 ] || fail "the run was not recorded through the link"
rm "$root/elsewhere.db"
snapshot
run 1 "link"
lists_unchanged

case="a reader holding the history"; fresh
# The reader tells the moment it lets go; the run must end after it, however
# late on a busy machine the run got going.
python3 -c '
import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute("BEGIN")
c.execute("SELECT count(*) FROM run").fetchall()
print("holding", flush=True)
time.sleep(2)
c.execute("COMMIT")
print("let go at %.6f" % time.time(), flush=True)
' "$(db)" >"$root/reader" &
reader=$!
until grep -qs holding "$root/reader"; do sleep 0.05; done
run 0 ""
ended=$(date +%s.%N)
wait "$reader"
let_go=$(sed -n 's/^let go at //p' "$root/reader")
awk -v e="$ended" -v g="$let_go" 'BEGIN { exit !(g != "" && e >= g) }' ||
  fail "the run ended at $ended, before the reader let go at ${let_go:-(never)}"
[ "$(runs_recorded)" = 2 ] || fail "$(runs_recorded) runs recorded, not 2"

case="SIGKILL at any moment"; fresh
"$build/tools/make_demo" --generate 20000 "$root/d/tornado/users.tor"
(cd "$root/d" && "$mervo" DO </dev/null >/dev/null 2>&1)
cp -r "$root/d" "$root/plain" && rm "$root/plain/mervo.ini"
for delay in 0.02 0.05 0.08 0.11 0.14 0.17 0.2 0.25 0.3 0.4; do
  "$build/tools/make_demo" --add-calls 3 "$root/d/tornado/users.tor"
  (cd "$root/d" && exec "$mervo" DO </dev/null >/dev/null 2>&1) &
  sleep "$delay"
  kill -KILL $! 2>/dev/null
  wait $! 2>/dev/null
done
before=$(runs_recorded)
(cd "$root/d" && "$mervo" DO </dev/null >/dev/null 2>"$root/err") || fail "the good run failed: $(cat "$root/err")"
[ "$(sqlite3 "$(db)" 'PRAGMA integrity_check')" = ok ] || fail "the history is not sound"
[ "$(runs_recorded)" = $((before + 1)) ] || fail "the good run was not recorded"
[ -e "$(db)-journal" ] && fail "a journal was left"
cp "$root/d/tornado/users.tor" "$root/plain/tornado/users.tor"
(cd "$root/plain" && "$mervo" DO </dev/null >/dev/null 2>&1)
for f in $lists; do cmp -s "$root/d/tornado/mervo/$f" "$root/plain/tornado/mervo/$f" || fail "$f is not the run's"; done
left=$(ls -A "$root/d/tornado/mervo" | grep '^\.' || true)
[ -z "$left" ] || fail "left behind: $left"

# A full disk during the history's transaction: a small tmpfs where the
# lists fit and the history's new states do not.
case="a full disk while recording"
mkdir -p "$root/disk"
if mount -t tmpfs -o size=16m tmpfs "$root/disk" 2>/dev/null; then
  # The first night a small board, the second a large one: the old lists
  # give back little room once the new ones are in place.
  rm -rf "$root/d"; "$build/tools/make_demo" "$root/d" >/dev/null
  printf '[history]\nperiods = week\n' >"$root/d/mervo.ini"
  cp -r "$root/d/." "$root/disk/"
  (cd "$root/disk" && "$mervo" DO </dev/null >/dev/null 2>&1) || fail "the first run failed"
  "$build/tools/make_demo" --generate 4000 "$root/disk/tornado/users.tor"
  cp "$root/disk/tornado/users.tor" "$root/d/tornado/users.tor"
  (cd "$root/d" && "$mervo" DO </dev/null >/dev/null 2>&1)  # the lists this night must give
  # Room for the new lists and a little more, not for a whole new set of states.
  need=$(cat "$root/d/tornado/mervo/"*.lst | wc -c)
  free=$(df --output=avail -B1 "$root/disk" | tail -1)
  fallocate -l $((free - need - 96 * 1024)) "$root/disk/filler" 2>/dev/null ||
    head -c $((free - need - 96 * 1024)) /dev/zero >"$root/disk/filler"
  sum_before=$(sqlite3 "$root/disk/tornado/mervo/history.db" "SELECT count(*) FROM slot_state")
  mkdir -p "$root/old" && cp "$root/disk/tornado/mervo/"*.lst "$root/old/"
  (cd "$root/disk" && "$mervo" DO </dev/null >"$root/out" 2>"$root/err")
  status=$?
  [ "$status" = 1 ] || fail "exit status $status, wanted 1: $(cat "$root/err")"
  head -n 1 "$root/err" | grep -qF "Error # 61" || fail "not error 61: $(head -n 1 "$root/err")"
  grep -qF "the file system mounted at $root/disk is full" "$root/err" && grep -qF "(df -h $root/disk)" "$root/err" ||
    fail "the full file system is not named by its mount point: $(cat "$root/err")"
  # The history is written beside the lists' commit, so either may meet
  # the full disk first: the history (the lists current, and said so) or
  # the lists (every old list kept, the history given up with them).
  if grep -qF "the old list files are unchanged" "$root/err"; then
    grep -q "The lists are written and current" "$root/err" && fail "old lists told as current: $(cat "$root/err")"
    for f in $lists; do
      cmp -s "$root/disk/tornado/mervo/$f" "$root/old/$f" || fail "$f is neither kept nor current"
    done
  else
    grep -q "The lists are written and current" "$root/err" || fail "no words for the lists: $(cat "$root/err")"
    for f in $lists; do
      cmp -s "$root/disk/tornado/mervo/$f" "$root/d/tornado/mervo/$f" || fail "$f is not current"
    done
  fi
  rm "$root/disk/filler"
  [ "$(sqlite3 "$root/disk/tornado/mervo/history.db" 'PRAGMA integrity_check')" = ok ] || fail "the history is not sound"
  [ "$(sqlite3 "$root/disk/tornado/mervo/history.db" 'SELECT count(*) FROM run')" = 1 ] || fail "the failed run was recorded"
  [ "$(sqlite3 "$root/disk/tornado/mervo/history.db" 'SELECT count(*) FROM slot_state')" = "$sum_before" ] ||
    fail "states of the failed run were kept"
  umount "$root/disk"
else
  echo "note: no tmpfs here; the full disk case is left out"
fi

# A sqlite3 shell that holds the history until "$root/release" appears:
# with a transaction open (hold_reader BEGIN) or only connected
# (hold_reader ""). "$root/holding" appears once it holds it.
hold_reader() {
  rm -f "$root/holding" "$root/release"
  printf '%s\nSELECT count(*) FROM run;\n.shell touch %s\n.shell until [ -e %s ]; do sleep 0.05; done\n%s\n' \
    "${1:+$1;}" "$root/holding" "$root/release" "${1:+COMMIT;}" | sqlite3 "$(db)" >/dev/null &
  reader=$!
  until [ -e "$root/holding" ]; do sleep 0.02; done
  # A deadline, so that a run that waits for ever fails rather than hangs.
  (sleep 15 && touch "$root/release") &
  deadline=$!
}
release_reader() {
  touch "$root/release"
  wait "$reader"
  kill "$deadline" 2>/dev/null
  wait "$deadline" 2>/dev/null
}
waiting_words="mervo: waiting for another program that has mervo/history.db open, for example a sqlite3 shell"

case="a reader's transaction past the lock wait"; fresh
hold_reader BEGIN
export MERVO_LOCK_WAIT=0.3
run 1 "$waiting_words with a transaction; this run waits up to 0.3 seconds"
unset MERVO_LOCK_WAIT
head -n 2 "$root/err" | grep -qF "Error # 70" || fail "not error 70: $(cat "$root/err")"
grep -qF "The lists are written and current, but this run could not be added to $d/tornado/mervo/history.db: another program (for example a sqlite3 shell) kept it open with a transaction for the whole wait of 0.3 seconds, which MERVO_LOCK_WAIT sets (SQLite: database is locked)" "$root/err" ||
  fail "no words for the wait given up: $(cat "$root/err")"
lists_sum | cmp -s - "$root/lists.sum" && fail "the lists are not this run's"
release_reader
[ "$(runs_recorded)" = 1 ] || fail "$(runs_recorded) runs recorded, not 1"

# DO in the background (its pid in run_pid), once it says that it waits
# for the reader (or has ended, or 20 seconds have gone); err is made
# afresh, so that an earlier case's words never pass for this run's.
start_waiting_run() {
  rm -f "$root/err"
  (cd "$root/d" && exec "$mervo" DO </dev/null >"$root/out" 2>"$root/err") &
  run_pid=$!
  local give_up=$((SECONDS + 20))
  until grep -qF "$waiting_words" "$root/err" 2>/dev/null; do
    kill -0 "$run_pid" 2>/dev/null && [ "$SECONDS" -lt "$give_up" ] || break
    sleep 0.02
  done
}

case="a reader's transaction within the lock wait"; fresh
hold_reader BEGIN
start_waiting_run
grep -qF "$waiting_words with a transaction; this run waits up to 30 seconds" "$root/err" || fail "the wait was not said: $(cat "$root/err")"
release_reader
wait "$run_pid" || fail "the run failed: $(cat "$root/err")"
[ "$(runs_recorded)" = 2 ] || fail "$(runs_recorded) runs recorded, not 2"

# A signal while the run waits for a reader's transaction, on the thread
# that writes the run beside the lists' commit: the run ends at once with
# 128 + the signal, before the reader lets go, the history as before and
# nothing of the run's left in the directory.
case="a signal while waiting for a reader's transaction"; fresh
hold_reader BEGIN
start_waiting_run
kill -TERM "$run_pid"
wait "$run_pid"
status=$?
[ -e "$root/release" ] && fail "the run ended only once the reader let go"
[ "$status" = 143 ] || fail "exit status $status, wanted 143: $(cat "$root/err")"
release_reader
[ "$(runs_recorded)" = 1 ] || fail "$(runs_recorded) runs recorded, not 1"
[ "$(sqlite3 "$(db)" 'PRAGMA integrity_check')" = ok ] || fail "the history is not sound"
left=$(ls -A "$root/d/tornado/mervo" | grep '^\.' || true)
[ -z "$left" ] || fail "left behind: $left"
[ -e "$(db)-journal" ] && fail "a journal was left"

# The lists failing while the run waits for a reader's transaction beside
# them (a period list that cannot be made): the failure is told at once,
# not once the reader lets go, and the history is as before.
case="the lists failing while waiting for a reader's transaction"; fresh
rm "$root/d/tornado/mervo/topcallw.lst" && mkdir "$root/d/tornado/mervo/topcallw.lst"
all_time_sum() { (cd "$root/d/tornado/mervo" && cat $lists | md5sum); }
all_time_before=$(all_time_sum)
hold_reader BEGIN
run 1 "topcallw.lst"
[ -e "$root/release" ] && fail "the failure was told only once the reader let go"
release_reader
[ "$(all_time_sum)" = "$all_time_before" ] || fail "a list was changed"
[ "$(runs_recorded)" = 1 ] || fail "$(runs_recorded) runs recorded, not 1"
[ -e "$(db)-journal" ] && fail "a journal was left"
rmdir "$root/d/tornado/mervo/topcallw.lst"

# WAL from outside: the run goes on in it while a reader keeps it there,
# and the file is back in the rollback journal once nobody holds it.
case="a history switched to WAL, a reader connected"; fresh
sqlite3 "$(db)" 'PRAGMA journal_mode=WAL' >/dev/null
hold_reader ""
run 0 ""
[ "$(runs_recorded)" = 2 ] || fail "$(runs_recorded) runs recorded, not 2"
release_reader
"$build/tools/make_demo" --add-calls 3 "$root/d/tornado/users.tor"
run 0 ""
[ "$(sqlite3 "$(db)" 'PRAGMA journal_mode')" = delete ] || fail "left in $(sqlite3 "$(db)" 'PRAGMA journal_mode')"
[ "$(runs_recorded)" = 3 ] || fail "$(runs_recorded) runs recorded, not 3"
case="a history switched to WAL, nobody holding it"; fresh
sqlite3 "$(db)" 'PRAGMA journal_mode=WAL' >/dev/null
run 0 ""
[ "$(sqlite3 "$(db)" 'PRAGMA journal_mode')" = delete ] || fail "left in $(sqlite3 "$(db)" 'PRAGMA journal_mode')"
[ -e "$(db)-wal" ] && fail "a WAL file was left"

# A writer that dies in the middle of a large write: its journal is hot
# (synced, pages of the file already overwritten).
crash_writing() {
  python3 -c '
import os, sqlite3, sys
pid = os.fork()
if pid == 0:
    c = sqlite3.connect(sys.argv[1], isolation_level=None)
    c.execute("PRAGMA cache_size=1")
    c.execute("BEGIN IMMEDIATE")
    for i in range(3000):
        c.execute("INSERT INTO slot_state VALUES(999, ?, 998, ?, 0, 0, 0, 0, 0, 0, 0)", (i, "Intruder %d %s" % (i, "x" * 60)))
    os._exit(0)
os.waitpid(pid, 0)
' "$1"
  [ -s "$1-journal" ] || fail "no journal was left by the crash"
}
intruders() { sqlite3 "$(db)" "SELECT count(*) FROM slot_state WHERE name LIKE 'Intruder%'"; }

case="another board's journal"; fresh
rm -rf "$root/other"; "$build/tools/make_demo" "$root/other" >/dev/null
printf '[history]\nperiods = week\n' >"$root/other/mervo.ini"
for night in 1 2 3; do (cd "$root/other" && "$mervo" DO </dev/null >/dev/null 2>&1); done
crash_writing "$root/other/tornado/mervo/history.db"
cp "$root/other/tornado/mervo/history.db-journal" "$(db)-journal"
before=$(md5sum <"$(db)")
run 1 "$d/tornado/mervo/history.db-journal is a journal that SQLite left from a write that did not finish"
grep -qF "it was left by a write to another database" "$root/err" || fail "not told as another's: $(cat "$root/err")"
grep -qF "(mv $d/tornado/mervo/history.db-journal $d/tornado/mervo/history.db-journal.old)" "$root/err" ||
  fail "no way out: $(cat "$root/err")"
[ "$(md5sum <"$(db)")" = "$before" ] || fail "the history was changed"
[ -s "$(db)-journal" ] || fail "the journal was taken away"
lists_unchanged
mv "$(db)-journal" "$(db)-journal.old"
run 0 ""
[ "$(intruders)" = 0 ] || fail "another board's states came in"

case="the history's own hot journal"; fresh
crash_writing "$(db)"
run 0 ""
[ "$(intruders)" = 0 ] || fail "the dead write was not rolled back"
[ "$(sqlite3 "$(db)" 'PRAGMA integrity_check')" = ok ] || fail "the history is not sound"
[ -e "$(db)-journal" ] && fail "the journal was left"

if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  case="another user's journal"; fresh
  crash_writing "$(db)"
  chown nobody "$(db)-journal"
  before=$(md5sum <"$(db)")
  run 1 "$d/tornado/mervo/history.db-journal is a journal of a write to the history by user nobody"
  grep -qF "sudo -u nobody mervo DO" "$root/err" || fail "the owner is not named: $(cat "$root/err")"
  [ "$(stat -c %U "$(db)-journal")" = nobody ] || fail "the journal's owner was changed"
  [ "$(md5sum <"$(db)")" = "$before" ] || fail "the history was changed"
  lists_unchanged

  case="a link to the history made by another user"; fresh
  mv "$(db)" "$root/elsewhere.db" && ln -s "$root/elsewhere.db" "$(db)" && chown -h nobody "$(db)"
  run 1 "$d/tornado/mervo/history.db is a symbolic link owned by user nobody"
  grep -qF "(rm $d/tornado/mervo/history.db)." "$root/err" || fail "no rm of the link: $(cat "$root/err")"
  grep -qF "tornado/$d" "$root/err" && fail "the path is doubled: $(cat "$root/err")"
  lists_unchanged
fi

# The sqlite3 shell makes an empty file of a name that is not there: on an
# upper-case tree, history.db beside HISTORY.DB.
case="an empty history.db beside HISTORY.DB"
rm -rf "$root/u"; "$build/tools/make_demo" "$root/u" >/dev/null
mv "$root/u/tornado/users.tor" "$root/u/tornado/USERS.TOR" && mv "$root/u/tornado/mervo" "$root/u/tornado/MERVO"
printf '[history]\nperiods = week\n' >"$root/u/mervo.ini"
u=$(cd "$root/u" && pwd -P)
(cd "$root/u" && "$mervo" DO </dev/null >/dev/null 2>&1) || fail "the first run failed"
[ -s "$u/tornado/MERVO/HISTORY.DB" ] || fail "no HISTORY.DB"
sqlite3 -readonly "$u/tornado/MERVO/HISTORY.DB" 'SELECT count(*) FROM run' >/dev/null || fail "the manual's reading fails"
sqlite3 -readonly "$u/tornado/MERVO/history.db" 'SELECT 1' >/dev/null 2>&1
[ -e "$u/tornado/MERVO/history.db" ] && fail "sqlite3 -readonly made a file"
sqlite3 "$u/tornado/MERVO/history.db" 'SELECT 1' >/dev/null
(cd "$root/u" && "$mervo" DO </dev/null >"$root/out" 2>"$root/err") && fail "the run went on"
grep -qF "$u/tornado/MERVO/history.db is an empty file beside the history $u/tornado/MERVO/HISTORY.DB" "$root/err" &&
  grep -qF "the sqlite3 shell makes an empty file when it opens a name that is not there" "$root/err" &&
  grep -qF "(rm $u/tornado/MERVO/history.db)" "$root/err" || fail "no words for the empty file: $(cat "$root/err")"
rm "$u/tornado/MERVO/history.db"
(cd "$root/u" && "$mervo" DO </dev/null >/dev/null 2>"$root/err") || fail "the run after the advice failed: $(cat "$root/err")"

# The history is the program's own file with [history] off too: a page
# named so would write HTML over the board's history.
case="a page named as the history, [history] off"; fresh
printf '[web]\npage = mervo/history.db\n' >"$root/d/mervo.ini"
before=$(md5sum <"$(db)")
run 1 "mervo/history.db (page in mervo.ini) is $d/tornado/mervo/history.db"
head -n 1 "$root/err" | grep -qF "Error # 75 in line # 222" || fail "not 75 at 222: $(head -n 1 "$root/err")"
[ "$(md5sum <"$(db)")" = "$before" ] || fail "the history was changed"
lists_unchanged

echo "history faults: $failures failures"
[ "$failures" -eq 0 ]
