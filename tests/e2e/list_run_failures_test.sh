#!/usr/bin/env bash
# The list run's failures through the real program, without a terminal:
# exit status, the message on stderr with the trap's own line first and the
# plain words last, nothing on stdout, earlier list files left as they were
# and no temporary file left behind.
set -u
# The files a test makes for itself get the usual bits whatever umask it
# was started with (a strict one would shut out the runs as nobody); a case
# about the umask sets its own.
umask 022
mervo=$1
build=$2
failures=0
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

lists="users.lst stat.lst topcall.lst topcps.lst topdlf.lst topdlkb.lst toppost.lst topulf.lst topulkb.lst"

fail() { echo "FAIL: $case: $*"; failures=$((failures + 1)); }

# A fresh demo directory with old list files to protect.
fresh() {
  rm -rf "$root/d"
  "$build/tools/make_demo" "$root/d" >/dev/null
  for f in $lists; do printf 'old %s\r\n' "$f" >"$root/d/tornado/mervo/$f"; done
}

# run EXPECTED_STATUS TRAP_TEXT WORDS: TRAP_TEXT on the first line of
# stderr, WORDS (a grep pattern) on the last.
run() {
  (cd "$root/d" && ulimit -f "${fsize:-unlimited}" && "$mervo" DO </dev/null >"$root/out" 2>"$root/err")
  local status=$?
  [ "$status" -eq "$1" ] || fail "exit status $status, wanted $1"
  head -n 1 "$root/err" | grep -qF -- "$2" || fail "stderr does not start with '$2': $(cat "$root/err")"
  tail -n 1 "$root/err" | grep -q -- "$3" || fail "stderr does not end with words like '$3': $(cat "$root/err")"
  [ -s "$root/out" ] && fail "stdout not empty: $(cat "$root/out")"
  return 0
}

old_lists_kept() {
  local dir=$root/d/tornado/mervo
  [ -d "$dir" ] || return 0
  for f in $lists; do
    [ -e "$dir/$f" ] || continue
    [ "$(cat "$dir/$f")" = "$(printf 'old %s\r' "$f")" ] || fail "$f was changed"
  done
  local extra
  extra=$(ls -A "$dir" | grep -vxF -f <(tr ' ' '\n' <<<"$lists") || true)
  [ -z "$extra" ] || fail "left behind in mervo/: $extra"
}

# The words name directories as the system resolves them.
d=$(mkdir -p "$root/d" && cd "$root/d" && pwd -P)

case="setup.dat missing"; fresh; rm "$root/d/setup.dat"
run 1 "Can't Find File \"SETUP.DAT\"" "^setup.dat not found in $d (No such file or directory): start mervo in the settings directory"
sed -n 2p "$root/err" | grep -qxF 'Please, Run "MERVO /setup" To Configure Program' || fail "no advice line"; old_lists_kept

case="setup.dat short"; fresh; head -c 60 "$root/d/setup.dat" >"$root/s" && mv "$root/s" "$root/d/setup.dat"
run 1 "Error # 62 in line # 222 ." "^setup.dat has [0-9]* lines, it needs 19: copy the sample over it (cp .*/setup.dat $d/setup.dat) "; old_lists_kept

case="tornado path missing"; fresh; sed -i '1s/.*/nowhere\r/' "$root/d/setup.dat"
run 1 "Error # 76 in line # 222 ." "^the Tornado directory $d/nowhere does not exist (No such file or directory): line 1 of $d/setup.dat"; old_lists_kept

case="tornado path empty"; fresh; sed -i '1s/.*/\r/' "$root/d/setup.dat"
run 1 "Error # 76 in line # 222 ." "^line 1 of $d/setup.dat is empty, where it must name the Tornado directory"; old_lists_kept

case="users.tor missing"; fresh; rm "$root/d/tornado/users.tor"
run 1 "Can't Find File \"USERS.TOR\" In Selected Path" "^users.tor not found in $d/tornado (No such file or directory), the Tornado directory named on line 1 of $d/setup.dat"; old_lists_kept

case="mervo directory missing"; fresh; rm -r "$root/d/tornado/mervo"
run 1 "Error # 76 in line # 333 ." "^$d/tornado/mervo does not exist (No such file or directory), so users.lst cannot be written there"

case="mervo directory missing, with a history"; fresh; rm -r "$root/d/tornado/mervo"; printf '[History]\n' >"$root/d/mervo.ini"
run 1 "Error # 76 in line # 333 ." "^$d/tornado/mervo does not exist (No such file or directory), so the list files cannot be written there"
rm "$root/d/mervo.ini"

case="list file is a directory"; fresh; rm "$root/d/tornado/mervo/stat.lst"; mkdir "$root/d/tornado/mervo/stat.lst"
run 1 "Error # 75 in line # 333 ." "^$d/tornado/mervo/stat.lst is a directory, where mervo needs a file"
[ "$(cat "$root/d/tornado/mervo/users.lst")" = "$(printf 'old users.lst\r')" ] || fail "users.lst was changed"

if [ "$(id -u)" -ne 0 ]; then
  case="list file refused"; fresh; chmod 555 "$root/d/tornado/mervo"
  run 1 "Error # 75 in line # 333 ." "^$d/tornado/mervo is not writable by user $(id -un) (Permission denied): the list files are replaced through new files"
  chmod 755 "$root/d/tornado/mervo"; old_lists_kept
fi

# Advice that keeps the board working, on the real system. As nobody, on
# a board whose files belong to daemon (the BBS's user here): the words
# name daemon to run as, never a chown to the user who ran mervo.
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1 && command -v setpriv >/dev/null; then
  as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chmod 755 "$root"
  nobody_run() {
    (cd "$root/d" && "${as_nobody[@]}" "$mervo" DO </dev/null >"$root/out" 2>"$root/err")
    status=$?
    [ "$status" -eq 1 ] || fail "exit status $status"
  }
  said() { tail -n 1 "$root/err" | grep -qF -- "$1" || fail "the words do not say '$1': $(cat "$root/err")"; }
  not_said() { grep -qF -- "$1" "$root/err" && fail "the words say '$1': $(cat "$root/err")"; return 0; }

  case="run as the wrong user"; fresh; chown -R daemon: "$root/d"; nobody_run
  said "$d/tornado/mervo is not writable by user nobody (Permission denied); its owner is user daemon"
  said "run mervo as user daemon, who owns it (sudo -u daemon mervo DO)"
  not_said "chown"; old_lists_kept

  case="mervo.ini unreadable"; fresh; printf '[Web]\n' >"$root/d/mervo.ini"; chmod 600 "$root/d/mervo.ini"
  chown -R daemon: "$root/d"; nobody_run
  said "$d/mervo.ini cannot be read by user nobody (Permission denied); its owner is user daemon, its mode 600 (rw-------)"
  not_said "Tornado directory"; old_lists_kept

  case="Tornado directory without r"; fresh; chown -R daemon: "$root/d"; chmod 711 "$root/d/tornado"; nobody_run
  said "the Tornado directory $d/tornado (line 1 of $d/setup.dat) cannot be listed by user nobody"
  said "which needs read (r) permission"
  not_said "search (x)"; chmod 755 "$root/d/tornado"; old_lists_kept
  unset -f nobody_run
fi

case="a list file that is a looping link"; fresh; rm "$root/d/tornado/mervo/topcall.lst"
ln -s loop "$root/d/tornado/mervo/topcall.lst"; ln -s topcall.lst "$root/d/tornado/mervo/loop"
(cd "$root/d" && "$mervo" DO </dev/null >"$root/out" 2>"$root/err"); status=$?
[ "$status" -eq 1 ] || fail "exit status $status"
tail -n 1 "$root/err" | grep -qF "$d/tornado/mervo/topcall.lst is a symbolic link that leads in a loop" || fail "no loop named: $(cat "$root/err")"
grep -qF "the directory $d/tornado/mervo cannot be reached" "$root/err" && fail "blames mervo/: $(cat "$root/err")"
rm "$root/d/tornado/mervo/loop"

case="a list directory that is a dangling link"; fresh; rm -r "$root/d/tornado/mervo"; ln -s /nowhere-mervo "$root/d/tornado/mervo"
(cd "$root/d" && "$mervo" DO </dev/null >"$root/out" 2>"$root/err"); status=$?
[ "$status" -eq 1 ] || fail "exit status $status"
tail -n 1 "$root/err" | grep -qF "$d/tornado/mervo is a symbolic link to /nowhere-mervo, which does not exist" || fail "no link named: $(cat "$root/err")"
grep -qF "mkdir" "$root/err" && fail "advises mkdir: $(cat "$root/err")"

case="a list file that is a dangling link"; fresh; rm "$root/d/tornado/mervo/topcps.lst"; ln -s /nowhere-lists/topcps.lst "$root/d/tornado/mervo/topcps.lst"
(cd "$root/d" && "$mervo" DO </dev/null >"$root/out" 2>"$root/err"); status=$?
[ "$status" -eq 1 ] || fail "exit status $status"
tail -n 1 "$root/err" | grep -qF "$d/tornado/mervo/topcps.lst is a symbolic link to /nowhere-lists/topcps.lst, which does not exist" || fail "no link named: $(cat "$root/err")"
grep -qE "create /nowhere|mkdir /nowhere" "$root/err" && fail "advises creating outside the tree: $(cat "$root/err")"

# Too few open files: the limit is named, not a missing file or directory.
# How many the run has left depends on what the shell passes on; of the
# limits tried, those the loader gets past and the run does not, count.
# (The sanitizers need files of their own to report with: not under them.)
limited=0
nm "$mervo" 2>/dev/null | grep -q __asan_init && limits_tried="" || limits_tried="5 6 7 8"
for files in $limits_tried; do
  case="ulimit -n $files"; fresh
  (cd "$root/d" && ulimit -n "$files" && exec "$mervo" DO) </dev/null >"$root/out" 2>"$root/err"; status=$?
  [ "$status" -eq 1 ] || continue
  limited=$((limited + 1))
  tail -n 1 "$root/err" | grep -qF "mervo has too many files open (Too many open files)" || fail "no limit named: $(cat "$root/err")"
  grep -qE "does not exist|check the disk" "$root/err" && fail "blames the disk: $(cat "$root/err")"
  old_lists_kept
done
case="ulimit -n"; [ -z "$limits_tried" ] || [ "$limited" -gt 0 ] || fail "no limit of open files stopped a run"

# The page past the file size limit (the demo's page is over 14 KiB, its
# lists below): the limit is named, not a full disk.
case="page past the file size limit"; fresh; mkdir -p "$root/www"
printf '[Web]\npage=%s\n' "$root/www/top.html" >"$root/d/mervo.ini"
(cd "$root/d" && ulimit -f 14 && "$mervo" DO </dev/null >"$root/out" 2>"$root/err"); status=$?
[ "$status" -eq 1 ] || fail "exit status $status"
tail -n 1 "$root/err" | grep -qF "could not be written (it grew past the file size limit, ulimit -f" || fail "no limit named: $(cat "$root/err")"
grep -qF "disk is full" "$root/err" && fail "says the disk is full: $(cat "$root/err")"
rm -f "$root/d/mervo.ini"

# A file size limit (bash counts ulimit -f in KiB) cuts the kernel's writes
# short, then refuses them: a failed write like a full disk, not a run
# killed by SIGXFSZ. The demo's users.lst is between 12 and 13 KiB; the
# limit also holds for stdout and stderr, which stay below 1 KiB.
for fsize in 1 12; do
  case="file size limit of $fsize KiB"; fresh
  run 1 "Error # 61 in line # 137 ." "^$d/tornado/mervo/users.lst grew past the largest file mervo may write (File too large), the file size limit (ulimit -f"
  old_lists_kept
done
case="file size limit above every list"; fresh; fsize=13
(cd "$root/d" && ulimit -f "$fsize" && "$mervo" DO </dev/null >"$root/out" 2>"$root/err"); status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$root/err")"
[ "$(stat -c %s "$root/d/tornado/mervo/users.lst")" -gt $((12 * 1024)) ] || fail "users.lst not written whole"
[ "$(ls -A "$root/d/tornado/mervo" | wc -l)" -eq 9 ] || fail "mervo/ holds other than the 9 lists"
unset fsize

case="empty users.tor"; fresh; : >"$root/d/tornado/users.tor"
(cd "$root/d" && "$mervo" DO </dev/null >"$root/out" 2>"$root/err"); status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$root/err")"
[ -s "$root/out" ] || [ -s "$root/err" ] && fail "printed something"
for f in $lists; do [ -e "$root/d/tornado/mervo/$f" ] || fail "$f missing"; done
[ "$(head -c 3 "$root/d/tornado/mervo/stat.lst")" = "$(printf '0\r\n')" ] || fail "stat.lst does not start with 0"
[ "$(grep -c . "$root/d/tornado/mervo/stat.lst")" -eq 15 ] || fail "stat.lst has not 15 lines"
[ -s "$root/d/tornado/mervo/topcall.lst" ] && fail "topcall.lst not empty"

case="demo succeeds quietly"; fresh
(cd "$root/d" && "$mervo" DO </dev/null >"$root/out" 2>"$root/err"); status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$root/err")"
[ -s "$root/out" ] || [ -s "$root/err" ] && fail "printed something"
old_lists_kept_inverse=$(ls -A "$root/d/tornado/mervo" | wc -l)
[ "$old_lists_kept_inverse" -eq 9 ] || fail "mervo/ holds $old_lists_kept_inverse files, wanted 9"

case="usage without a terminal"; 
(cd "$root" && "$mervo" </dev/null >"$root/out" 2>"$root/err"); status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
grep -qF "Empty Command Line or Wrong Parameters. :-(" "$root/out" || fail "no usage text on stdout"
grep -qF "♦ Top 10 Callers List" "$root/out" || fail "no diamond bullets"

for option in --help -h; do
  case="$option"
  (cd "$root" && "$mervo" "$option" </dev/null >"$root/out" 2>"$root/err"); status=$?
  [ "$status" -eq 0 ] || fail "exit status $status"
  grep -qF "Empty Command Line or Wrong Parameters. :-(" "$root/out" || fail "no usage text"
  [ "$(tail -n 2 "$root/out")" = "$(printf '  Run it in the settings directory\n  See man mervo')" ] || fail "no pointers: $(tail -n 2 "$root/out")"
  [ -s "$root/err" ] && fail "stderr not empty"
done
for option in --version -V; do
  case="$option"
  (cd "$root" && "$mervo" "$option" </dev/null >"$root/out" 2>"$root/err"); status=$?
  [ "$status" -eq 0 ] || fail "exit status $status"
  [ "$(cat "$root/out")" = "mervo 1.00" ] || fail "printed $(cat "$root/out")"
done

case="make_demo --help"
(cd "$root" && "$build/tools/make_demo" --help >"$root/out" 2>&1); status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
grep -qF "usage: make_demo" "$root/out" || fail "no usage"
[ -e "$root/--help" ] && fail "made a directory named --help"

for word in SETUP SETTRS; do
  case="$word without a terminal"; fresh
  before=$(cd "$root/d" && md5sum setup.dat ./*.dat)
  (cd "$root/d" && "$mervo" "$word" </dev/null >"$root/out" 2>"$root/err"); status=$?
  [ "$status" -eq 1 ] || fail "exit status $status"
  grep -qi "terminal" "$root/err" || fail "no clear message: $(cat "$root/err")"
  [ "$before" = "$(cd "$root/d" && md5sum setup.dat ./*.dat)" ] || fail "a settings file changed"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "list run failures: all cases passed"
