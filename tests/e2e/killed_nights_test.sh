#!/usr/bin/env bash
# Nights of a board with a history (four periods), a web page, its JSON
# copy and a metrics file, each night's run killed at one point of a table:
# held at its first temporary file (hold_run.c) or stopped by strace at the
# Nth call of a system call (-e inject=...:signal=), with SIGKILL, SIGTERM
# or SIGINT; twice on some nights, the next run stopped too as it finds
# what the first left. After each kill the lists are the last night's or
# this night's as a set (a twin board that is never killed makes this
# night's), only a SIGKILL between two renames of the set leaves a mix, as
# the manual page says; the page, the JSON copy and the metrics file are
# each old or new; the history is sound and as before the run or with the
# run added; and the next run, uninterrupted, makes exactly the twin's
# lists, leaves no hidden file and says only what the state calls for: that
# the period lists are newer than the history, exactly when a new first
# period list stands beside a history without this night.
mervo=$(realpath "$1")
build=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_need_faketime
command -v strace >/dev/null || { echo "SKIP: strace is not installed"; exit 77; }
command -v sqlite3 >/dev/null || { echo "SKIP: the sqlite3 shell is not installed"; exit 77; }
strace -f -qq -o /dev/null true 2>/dev/null || { echo "SKIP: strace cannot trace here (ptrace refused)"; exit 77; }
export TZ=UTC

victim=$E2E_TMP/victim
twin=$E2E_TMP/twin
for board in "$victim" "$twin"; do
  "$build/tools/make_demo" "$board" >/dev/null && mkdir "$board/tornado/web" ||
    { echo "make_demo failed" >&2; exit 1; }
  printf '[history]\nperiods = day, week, month, year\n[web]\npage = web/top10.html\njson = web/top10.json\n[metrics]\nfile = web/mervo.prom\n' \
    >"$board/mervo.ini"
done
"$build/tools/make_demo" --generate 3000 "$victim/tornado/users.tor" || { echo "make_demo failed" >&2; exit 1; }
lists=$victim/tornado/mervo
web=$victim/tornado/web
db=$lists/history.db
# The history's first period list, whose file the history keeps the inode of.
first_period_list=topcalld.lst
hold_library=$(e2e_hold_library) || { echo "the library that holds a run was not built" >&2; exit 1; }
# LeakSanitizer cannot work under strace; the runs that end well check leaks.
traced_asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

night_time() { date -u -d "2027-02-24 +$1 days" '+%F 23:55:00'; }
# plain_run DIR NIGHT: an uninterrupted run; what it says in DIR.out, DIR.err.
plain_run() {
  (cd "$1" && faked_clock "$(night_time "$2")" "$mervo" DO </dev/null >"$1.out" 2>"$1.err")
}
next_night() {
  "$build/tools/make_demo" --night "$1" 10 "$victim/tornado/users.tor"
  cp "$victim/tornado/users.tor" "$twin/tornado/users.tor"
}

# What the run found, to tell old from new after the kill.
snapshot() {
  rm -rf "$E2E_TMP/old" && mkdir "$E2E_TMP/old"
  cp "$lists"/*.lst "$web"/* "$E2E_TMP/old/"
  sqlite3 -readonly "$db" .dump >"$E2E_TMP/old.dump"
  runs_before=$(runs_recorded)
  first_inode=$(stat -c %i "$lists/$first_period_list")
}
runs_recorded() { sqlite3 -readonly "${1:-$db}" 'SELECT count(*) FROM run'; }
last_run_time() { sqlite3 -readonly "${1:-$db}" "SELECT datetime(time, 'unixepoch') FROM run ORDER BY id DESC LIMIT 1"; }
without_duration() { grep -v '^mervo_last_run_duration_seconds ' "$1"; }
same_bytes() {  # FILE OTHER: metrics files compared but for how long the run took
  case $1 in
    *.prom) cmp -s <(without_duration "$1") <(without_duration "$2") ;;
    *) cmp -s "$1" "$2" ;;
  esac
}

# The set of lists as "old", "new" or "mix"; "neither" when a list is
# neither the last night's nor this night's.
lists_state() {
  local old=0 new=0 list name
  for list in "$twin/tornado/mervo"/*.lst; do
    name=${list##*/}
    if cmp -s "$lists/$name" "$list"; then
      cmp -s "$lists/$name" "$E2E_TMP/old/$name" || new=$((new + 1))
    elif cmp -s "$lists/$name" "$E2E_TMP/old/$name"; then
      old=$((old + 1))
    else
      echo "neither ($name)"
      return
    fi
  done
  if [ "$old" -gt 0 ] && [ "$new" -gt 0 ]; then echo mix; elif [ "$new" -gt 0 ]; then echo new; else echo old; fi
}
# The history as the next run finds it: a copy opened for writing, which
# rolls back what a killed run left in its journal.
history_state() {
  local look=$E2E_TMP/look/history.db
  rm -rf "$E2E_TMP/look" && mkdir "$E2E_TMP/look" && cp "$db" "$look"
  [ ! -e "$db-journal" ] || cp "$db-journal" "$look-journal"
  if [ "$(sqlite3 "$look" 'PRAGMA integrity_check' 2>&1)" != ok ]; then
    echo unsound
  elif sqlite3 -readonly "$look" .dump | cmp -s - "$E2E_TMP/old.dump"; then
    echo old
  elif [ "$(runs_recorded "$look")" = $((runs_before + 1)) ] && [ "$(last_run_time "$look")" = "$(night_time "$night")" ]; then
    echo new
  else
    echo "neither ($(runs_recorded "$look") runs, the last at $(last_run_time "$look"))"
  fi
}
# What the manual's read-only look at the history says now: "ok", or with
# the journal of a write that did not finish, SQLite's refusal to roll it
# back read-only.
readonly_look() {
  local said
  said=$(sqlite3 -readonly "$db" 'PRAGMA integrity_check' 2>&1)
  [ "$said" = ok ] || { [ -s "$db-journal" ] && [[ "$said" == *"attempt to write a readonly database"* ]]; }
}
hidden_files() { ls -A "$lists" "$web" | grep '^\.' || true; }
# One of the allowed words: "old|new" allows either.
allowed() { [[ "|$2|" == *"|$1|"* ]]; }

# killed_run SIGNAL CALL FILE NTH: this night's run in the victim, killed at
# the NTH CALL (on FILE, when it is not "-"; "hold": held at its first
# temporary file). Sets status. SIGINT gets its default back: a shell
# without job control starts background commands with it ignored, and the
# run leaves an ignored signal ignored.
killed_run() {
  local signal=$1 call=$2 file=$3 nth=$4 when pid
  when=$(night_time "$night")
  if [ "$call" = hold ]; then
    e2e_arm_hold
    rm -f "$E2E_TMP/pid"
    (cd "$victim" && faked_clock "$when" sh -c 'echo $$ >"$0"; exec "$@"' "$E2E_TMP/pid" \
      env --default-signal=INT LD_PRELOAD="$E2E_FAKETIME_LIB $hold_library" E2E_HOLD_DIR="$E2E_HOLD_DIR" "$mervo" DO \
      </dev/null >"$E2E_TMP/killed.out" 2>"$E2E_TMP/killed.err") &
    local job=$!
    if e2e_until_held && e2e_until test -s "$E2E_TMP/pid"; then
      pid=$(cat "$E2E_TMP/pid")
      kill -s "$signal" "$pid"
    fi
    e2e_release_hold
    wait "$job"
    status=$?
    return
  fi
  local only=()
  [ "$file" = - ] || only=(-P "$file")
  (cd "$victim" && ASAN_OPTIONS=$traced_asan strace -f -qq -o /dev/null "${only[@]}" -e trace="$call" \
    -e inject="$call:signal=$signal:when=$nth" \
    bash -c '. "$0" && faked_clock "$1" env --default-signal=INT "$2" DO' "$here/faked_clock.sh" "$when" "$mervo" \
    </dev/null >"$E2E_TMP/killed.out" 2>"$E2E_TMP/killed.err")
  status=$?
}

# The first two nights go well on both boards: the periods have a past.
for night in 0 1; do
  if [ "$night" = 0 ]; then cp "$victim/tornado/users.tor" "$twin/tornado/users.tor"; else next_night "$night"; fi
  plain_run "$victim" "$night" && plain_run "$twin" "$night" || { echo "a first night failed" >&2; exit 1; }
done
set_size=$(ls "$lists" | grep -c '\.lst$')

# Where each night's run is stopped, and what it may leave there. Renames
# are counted in the run's order: the lists' set, then the page, the JSON
# copy and the metrics file. A call's count is per thread: the history's
# first writes are made on a thread of its own beside the lists, so those
# nights may find the lists in place or not. A list the night leaves as it
# was tells nothing: the last list held back may leave a set that is new.
# A row marked + stops the next run of the same night, which finds what the
# row before left; the run after it must still make the twin's lists.
#  signal call      file      nth     lists    history  where the run is
points="
KILL     hold       -         1       old      old      its first temporary file made, the scan to come
TERM     hold       -         1       old      old      its first temporary file made, the scan to come
INT      hold       -         1       old      old      its first temporary file made, the scan to come
KILL     fsync      -         1       old      old      the user list written, flushing it
TERM     fsync      -         1       old      old      the user list written, flushing it
KILL     fsync      -         2       old      old      the lists being flushed on several threads
TERM     fsync      -         2       old      old      the lists being flushed on several threads
KILL     pwrite64   journal   1       old|new  old      the history's journal begun, beside the lists
KILL     fdatasync  journal   1       old|new  old      the history's journal synced, its pages to be written
KILL     pwrite64   db        1       old|new  old      the history's first page overwritten in place
TERM     pwrite64   db        1       old|new  old      the history's first page overwritten in place
INT      fdatasync  db        1       old|new  old      the history's pages written, syncing them
KILL     rename     -         1       old      old      the set about to be put in place
KILL     rename     -         half    mix      old      half of the set in place
+KILL    rename     -         1       mix      old      the next run, finding that mix and its hidden files, before its set
TERM     rename     -         half    new      old      half of the set in place
KILL     rename     -         last    mix|new  old      all of the set but its last list in place
INT      rename     -         last    new      old      all of the set but its last list in place
KILL     fsync      listdir   1       new      old      the set in place, the directory to be synced
TERM     fsync      listdir   1       new      old      the set in place, the directory to be synced
KILL     unlink     journal   1       new      old      the history's commit: its journal to go
+KILL    pwrite64   db        1       new      old      the next run rolling that journal back into the history
TERM     unlink     journal   1       new      new      the history's commit: its journal to go
KILL     rename     -         page    new      new      the web page to be put in place
TERM     rename     -         page    new      new      the web page to be put in place
KILL     rename     -         json    new      new      the JSON copy to be put in place
KILL     rename     -         metrics new      new      the metrics file to be put in place
INT      rename     -         metrics new      new      the metrics file to be put in place
"
mapfile -t rows < <(grep . <<<"$points")
night=1
for ((row = 0; row < ${#rows[@]}; row++)); do
  read -r signal call file nth want_lists want_history where <<<"${rows[row]}"
  again=
  [ "${signal:0:1}" = + ] && again=yes signal=${signal:1}
  at="$call $nth"
  [ "$file" = - ] || at="$call of the $file $nth"
  case $file in
    journal) file=$db-journal ;;
    db) file=$db ;;
    listdir) file=$lists ;;
  esac
  case $nth in
    half) nth=$((set_size / 2)) ;;
    last) nth=$set_size ;;
    page) nth=$((set_size + 1)) ;;
    json) nth=$((set_size + 2)) ;;
    metrics) nth=$((set_size + 3)) ;;
  esac
  if [ -z "$again" ]; then
    night=$((night + 1))
    next_night "$night"
    plain_run "$twin" "$night"
    check_eq "night $night: the twin's run" "$?:$(cat "$twin.err")" "0:"
    snapshot
  fi
  name="night $night, SIG$signal at $at ($where)"

  killed_run "$signal" "$call" "$file" "$nth"
  check_eq "$name: exit status" "$status" $((128 + $(kill -l "$signal")))
  got_lists=$(lists_state)
  got_history=$(history_state)
  echo "$name: exit $status, lists $got_lists, history $got_history"
  check "$name: the lists are $want_lists, not $got_lists" allowed "$got_lists" "$want_lists"
  check "$name: the history is $want_history, not $got_history" allowed "$got_history" "$want_history"
  check "$name: sqlite3 -readonly sees a sound history or a journal to roll back" readonly_look
  # A signal the run handles is told only when it left the lists ahead of
  # the history (a SIGKILL's words are the shell's).
  if [ "$signal" != KILL ]; then
    words=
    [ "$got_lists:$got_history" = new:old ] && words="The lists are written and current; a signal came while this run was being added to mervo/history.db, so the history keeps its last good state."
    check_eq "$name: the run's words" "$(cat "$E2E_TMP/killed.err")" "$words"
    check_eq "$name: hidden files the run left" "$(hidden_files)" ""
  else
    # Only the temporaries and kept copies of the files the run writes.
    check_eq "$name: hidden files not of the run's own naming" \
      "$(hidden_files | grep -Ev '^\.[a-z0-9]+\.(lst|html|json|prom)\.[[:alnum:]]{6}$')" ""
  fi
  for file in top10.html top10.json mervo.prom; do
    same_bytes "$web/$file" "$E2E_TMP/old/$file" || same_bytes "$web/$file" "$twin/tornado/web/$file" ||
      check "$name: $file is neither old nor new" false
  done

  # The row after stops the next run itself.
  next_row=${rows[row + 1]:-}
  [[ "$next_row" == +* ]] && continue
  note=
  if [ "$got_history" = old ] && [ "$(stat -c %i "$lists/$first_period_list")" != "$first_inode" ]; then
    note="mervo: the period lists are newer than the history's last run, $(night_time $((night - 1)) | cut -c1-16): an older mervo/history.db was put back, or a run's lists were written but not recorded;"
  fi
  plain_run "$victim" "$night"
  check_eq "$name: the next run's exit status" "$?" 0
  if [ -n "$note" ]; then
    check "$name: the next run says the lists are newer than the history" grep -qF -- "$note" "$victim.err"
    check_eq "$name: the next run's lines of words" "$(wc -l <"$victim.err")" 1
  else
    check_eq "$name: the next run's words" "$(cat "$victim.err")" ""
  fi
  for list in "$twin/tornado/mervo"/*.lst; do
    cmp -s "$list" "$lists/${list##*/}" || check "$name: the next run's ${list##*/} is not the twin's" false
  done
  if [ "$got_history" = old ]; then
    # The night recorded once, as on the twin: the page shows the same.
    for file in top10.html top10.json; do
      cmp -s "$web/$file" "$twin/tornado/web/$file" || check "$name: the next run's $file is not the twin's" false
    done
  fi
  check_eq "$name: hidden files after the next run" "$(hidden_files)" ""
  check "$name: no journal after the next run" test ! -e "$db-journal"
  check_eq "$name: the next run's history" "$(sqlite3 -readonly "$db" 'PRAGMA integrity_check')" ok
done

e2e_finish
