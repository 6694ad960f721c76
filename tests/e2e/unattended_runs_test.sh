#!/usr/bin/env bash
# What a careless SysOp or a hostile machine does to an unattended list run,
# where only a real kernel shows the outcome:
#  - users.tor, setup.dat or a list that is a FIFO: refused at once (75),
#    nothing waits on it; setup.dat that is /dev/zero, or a 300 MB file
#    without a CR: refused quickly (75, 14) in little memory.
#  - a bad MERVO_LOCK_WAIT: refused at once; a file system that cannot
#    lock: the run goes on and says so.
#  - another run holding the Tornado directory: a run says at once on
#    stderr that it waits, where and how long at most, waits for its turn,
#    ends after the wait with 70 at 222 touching nothing (at once and
#    without a word of waiting when the wait is 0), and SIGTERM ends the
#    wait at once; two real runs side by side both succeed, one after
#    the other.
#  - runs killed with SIGKILL while writing, and a commit cut short (its
#    kept copies and a named temporary file left): the next run leaves
#    exactly the nine lists.
mervo=$1
build=$2
source "$(dirname "$0")/lib.sh"

demo=$E2E_TMP/demo
tornado=$demo/tornado
lists=$tornado/mervo
"$build/tools/make_demo" "$demo" >/dev/null || { echo "make_demo failed" >&2; exit 1; }
"$build/tools/make_demo" --generate 100000 "$tornado/users.tor" || { echo "make_demo failed" >&2; exit 1; }
nine="stat.lst topcall.lst topcps.lst topdlf.lst topdlkb.lst toppost.lst topulf.lst topulkb.lst users.lst"
(cd "$demo" && "$mervo" DO </dev/null >/dev/null 2>&1) || { echo "the first run failed" >&2; exit 1; }

in_mervo() { (cd "$lists" && ls -A | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'); }
fingerprint() { (cd "$demo" && find . -type f ! -name users.tor -print0 | LC_ALL=C sort -z | xargs -0 sha1sum); }
# do_run NAME [ENV...]: a list run without a terminal; sets status, err and
# seconds (the run's wall time).
do_run() {
  local started=$SECONDS
  (cd "$demo" && exec env "$@" "$mervo" DO </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err")
  status=$?
  seconds=$((SECONDS - started))
  err=$(cat "$E2E_TMP/err")
}
trap_line() { printf ' Warning!!! Error # %s in line # %s . Please Connect To Author at 2:463/59.37!' "$1" "$2"; }

# --- Files that are not regular files.
before=$(fingerprint)
mv "$tornado/users.tor" "$E2E_TMP/users.tor"
mkfifo "$tornado/users.tor"
do_run
check_eq "users.tor a FIFO: refused" "$status $(head -1 <<<"$err")" "1 $(trap_line 75 333)"
check "users.tor a FIFO: at once" test "$seconds" -le 2
rm "$tornado/users.tor"
mv "$E2E_TMP/users.tor" "$tornado/users.tor"
mv "$lists/users.lst" "$E2E_TMP/users.lst"
mkfifo "$lists/users.lst"
do_run
check_eq "a list a FIFO: refused" "$status $(head -1 <<<"$err")" "1 $(trap_line 75 333)"
check "a list a FIFO: at once" test "$seconds" -le 2
rm "$lists/users.lst"
mv "$E2E_TMP/users.lst" "$lists/users.lst"
check_eq "a list a FIFO: every file as it was" "$(fingerprint)" "$before"
check_eq "a list a FIFO: nothing left" "$(in_mervo)" "$nine"

mv "$demo/setup.dat" "$E2E_TMP/setup.dat"
for shape in fifo zero long; do
  case $shape in
    fifo) mkfifo "$demo/setup.dat" && expected=75 ;;
    zero) ln -s /dev/zero "$demo/setup.dat" && expected=75 ;;
    long) truncate -s 300M "$demo/setup.dat" && expected=14 ;; # zeros: no CR anywhere
  esac
  read -r wall peak status < <(cd "$demo" && "$build/tools/measure" "$mervo" DO </dev/null 2>"$E2E_TMP/err" |
    sed -E 's/wall=([0-9.]+) peak_mib=([0-9.]+) status=([0-9]+).*/\1 \2 \3/')
  check_eq "setup.dat $shape: refused" "$status $(head -1 "$E2E_TMP/err")" "1 $(trap_line $expected 222)"
  check "setup.dat $shape: quickly ($wall s)" awk -v t="$wall" 'BEGIN { exit !(t < 2) }'
  check "setup.dat $shape: under 100 MB ($peak MiB)" awk -v m="$peak" 'BEGIN { exit !(m < 100) }'
  rm -f "$demo/setup.dat"
done
mv "$E2E_TMP/setup.dat" "$demo/setup.dat"
check_eq "special files: every file as it was" "$(fingerprint)" "$before"

# --- Another run holds the Tornado directory: flock(1) takes the same lock
# as mervo, on the directory itself, until its file named "go" appears.
hold() {
  rm -f "$E2E_TMP/held" "$E2E_TMP/go"
  flock "$tornado" sh -c "touch '$E2E_TMP/held'; while [ ! -e '$E2E_TMP/go' ]; do sleep 0.05; done" &
  holder=$!
  e2e_until test -e "$E2E_TMP/held"
}
release() {
  touch "$E2E_TMP/go"
  wait "$holder"
}

# A wait that is not a number of seconds is refused at once, with words,
# before anything is read or written.
before=$(fingerprint)
for wait in abc -1 nan 1e99; do
  do_run MERVO_LOCK_WAIT=$wait
  check_eq "MERVO_LOCK_WAIT=$wait: refused" "$status $err" "1 mervo: MERVO_LOCK_WAIT is \"$wait\", which is not a number of seconds from 0 to 86400; set it to one (such as 30, the wait without it) or unset it, and run mervo again. Nothing was changed."
  check_eq "MERVO_LOCK_WAIT=$wait: every file as it was" "$(fingerprint)" "$before"
done

# A file system that cannot lock (NFS without a lock manager, some FUSE):
# flock fails there with ENOLCK, as it does here under a preloaded flock.
# The run goes on and writes its lists, and says that it had no lock.
printf '#include <errno.h>\nint flock(int fd, int op) { (void)fd; (void)op; errno = ENOLCK; return -1; }\n' \
  >"$E2E_TMP/nolock.c"
if cc -shared -fPIC -o "$E2E_TMP/nolock.so" "$E2E_TMP/nolock.c" 2>/dev/null; then
  do_run LD_PRELOAD="$E2E_TMP/nolock.so" ASAN_OPTIONS=verify_asan_link_order=0
  check_eq "no locks: the run goes" "$status" 0
  check_eq "no locks: said in words" "$err" "mervo: the file system that holds $tornado cannot lock (No locks available), so this run went on without the lock that keeps two mervo runs there apart; start no other at the same time, or keep the directory on a local disk."
  check_eq "no locks: the nine lists" "$(in_mervo)" "$nine"
  before=$(fingerprint)
else
  check "no locks: a C compiler to make the preloaded flock" false
fi

# The one line that says a run waits, on stderr as the wait begins.
wait_line() {
  printf 'mervo: another mervo run is working in %s; this run waits up to %s for it to finish (MERVO_LOCK_WAIT sets how long).' "$tornado" "$1"
}

hold
do_run MERVO_LOCK_WAIT=1
check_eq "busy: says it waits, then ends after the wait" "$status $(head -2 <<<"$err")" "1 $(wait_line '1 second')
$(trap_line 70 222)"
check "busy: waited about the wait ($seconds s)" test "$seconds" -ge 1 -a "$seconds" -le 4
check_eq "busy: every file as it was" "$(fingerprint)" "$before"
do_run MERVO_LOCK_WAIT=0
check_eq "busy, no wait: 70 at once without a word of waiting" "$status $(head -1 <<<"$err")" "1 $(trap_line 70 222)"
check "busy, no wait: at once" test "$seconds" -le 1

rm -f "$E2E_TMP/err"
(cd "$demo" && exec env MERVO_LOCK_WAIT=60 "$mervo" DO </dev/null >/dev/null 2>"$E2E_TMP/err") &
waiting=$!
# The line that says it waits comes as the wait begins.
e2e_until test -s "$E2E_TMP/err"
kill -TERM "$waiting"
started=$(e2e_now)
wait "$waiting"
status=$?
check_eq "busy: SIGTERM ends the wait" "$status" 143
check "busy: within a second" awk -v a="$started" -v b="$(e2e_now)" 'BEGIN { exit !(b - a < 1) }'
check_eq "busy: interrupted, every file as it was" "$(fingerprint)" "$before"

# (The last run's words must not pass for this one's.)
rm -f "$E2E_TMP/err"
(cd "$demo" && exec env MERVO_LOCK_WAIT=60 "$mervo" DO </dev/null >/dev/null 2>"$E2E_TMP/err") &
waiting=$!
started=$(e2e_now)
e2e_until test -s "$E2E_TMP/err"
check "busy: the wait is told within a second" awk -v a="$started" -v b="$(e2e_now)" 'BEGIN { exit !(b - a < 1) }'
check_eq "busy: in one line, at once" "$(cat "$E2E_TMP/err")" "$(wait_line '60 seconds')"
sleep 1
check "busy: a patient run is still waiting" kill -0 "$waiting"
check_eq "busy: and has written nothing" "$(fingerprint)" "$before"
release
wait "$waiting"
check_eq "busy: once free, the run goes" "$?" 0
check_eq "busy: and says nothing more" "$(cat "$E2E_TMP/err")" "$(wait_line '60 seconds')"

# Two real runs side by side: each writes a whole set in its turn. The
# first is held as it writes (lib.sh's e2e_hold_library) until the second
# says that it waits for it.
hold_library=$(e2e_hold_library) || { echo "the library that holds a run was not built" >&2; exit 1; }
held_env=(env LD_PRELOAD="$hold_library" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
e2e_arm_hold
(cd "$demo" && exec "${held_env[@]}" "$mervo" DO </dev/null >/dev/null 2>&1) &
first=$!
check "side by side: the first run is held as it writes" e2e_until_held
rm -f "$E2E_TMP/err"
(cd "$demo" && exec "$mervo" DO </dev/null >/dev/null 2>"$E2E_TMP/err") &
second=$!
check "side by side: the second waits for the first" e2e_until test -s "$E2E_TMP/err"
check_eq "side by side: and says so" "$(cat "$E2E_TMP/err")" "$(wait_line '30 seconds')"
e2e_release_hold
wait "$first"
status=$?
wait "$second"
check_eq "side by side: both succeed" "$status $?" "0 0"
check_eq "side by side: the nine lists" "$(in_mervo)" "$nine"

# --- SIGKILL while writing, five times, then a commit cut short.
for kill in 1 2 3 4 5; do
  e2e_arm_hold
  (cd "$demo" && exec "${held_env[@]}" "$mervo" DO </dev/null >/dev/null 2>&1) &
  pid=$!
  check "killed while writing: run $kill held as it writes" e2e_until_held
  check "killed while writing: run $kill writing" e2e_until_writing "$pid" "$lists"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
done
# Killed while writing: an unnamed temporary file dies with its run.
check_eq "killed while writing: nothing left" "$(in_mervo)" "$nine"
# What the kill in mid-commit leaves: the old lists' kept copies (second
# names) and a complete temporary file not yet renamed.
for list in $nine; do
  ln "$lists/$list" "$lists/.$list.Kp${kill}q9Z"
done
cp "$lists/users.lst" "$lists/.users.lst.Tm4p0r"
check "killed: files left behind" test "$(in_mervo)" != "$nine"
do_run
check_eq "after the kills: one run succeeds" "$status" 0
check_eq "after the kills: exactly the nine lists" "$(in_mervo)" "$nine"

e2e_finish
