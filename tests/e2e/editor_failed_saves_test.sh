#!/usr/bin/env bash
# Both editors run as an ordinary user whose save fails: the editor stays
# open with the edits, says why on rows 22 to 24 while the rest of the
# picture stands, and F10 saves the edits once the cause is mended; Esc
# after a failed save ends in the error trap with the old file; an editor
# that could never save refuses before its form opens. A save that waits
# for another editor says so on the same rows while it waits.
mervo=$1
source "$(dirname "$0")/lib.sh"

if ! command -v setpriv >/dev/null || [ "$(id -u)" != 0 ]; then
  echo "needs root and setpriv to run the editors as an ordinary user" >&2
  exit 77
fi

# Outside $E2E_TMP, which only root may enter.
dir=$(mktemp -d /tmp/mervo-e2e-saves.XXXXXX)
trap 'e2e_cleanup; rm -rf "$dir"' EXIT
chmod 755 "$dir"
as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"
crlf() { printf '%s\r\n' "$@"; }
sample() { crlf 'C:\TORNADO' 255 254 1 1 0 0 1 1 1 1 1 1 1 1 1 1 1 1; }
toggled() { crlf 'C:\TORNADO' 255 254 1 1 1 0 1 1 1 1 1 1 1 1 1 1 1 1; }
script_files() {
  local list
  for list in topcall topcps toppost; do crlf 1 $list 6 10 6 50 14 1 7 0 >"$dir/$list.dat"; done
  for list in topdlf topulf topdlkb topulkb; do crlf 1 $list 6 10 6 45 6 60 14 1 7 0 >"$dir/$list.dat"; done
}
fresh() {
  chmod 755 "$dir"
  rm -rf "${dir:?}"/* "$dir"/.[!.]* 2>/dev/null
  sample >"$dir/setup.dat"
  script_files
  chown -R nobody:nogroup "$dir"
}
files_in_dir() { (cd "$dir" && LC_ALL=C ls -A | tr '\n' ' '); }
all_files="setup.dat topcall.dat topcps.dat topdlf.dat topdlkb.dat toppost.dat topulf.dat topulkb.dat "
# Rows 1 to 21 and 25: the picture apart from the rows the words take.
picture() { e2e_screen | sed -n '1,21p;25p'; }
rows_blank() { [ -z "$(e2e_screen | sed -n '22,24p' | tr -d ' \n')" ]; }

e2e_start

# --- SETUP: the directory made read-only under the open form, F10 fails,
# the words stand below the form; writable again, F10 saves the edit.
fresh
e2e_run "cd '$dir' && $as_user '$mervo' SETUP"
check "setup form drawn" e2e_wait_for 'Path to Tornado User List'
e2e_keys Down Down Down Down Enter
check "callers SysOp flag now Y" e2e_wait_for '│ Top 10 Callers              │  Y  │  │ Top 10 Callers              │  N  │'
before=$(picture)
chmod 555 "$dir"
e2e_keys F10
check "the failed save says so" e2e_wait_for 'F10 - Try Again   ESC - Leave Without Saving'
check "its words name setup.dat" e2e_has_text "$dir/setup.dat"
check_eq "the rest of the picture stands" "$(picture)" "$before"
check_eq "setup.dat as it was" "$(sample | cmp - "$dir/setup.dat" && echo same)" same
e2e_keys Right
check "the next key takes the words away" e2e_until rows_blank
check "and the edit is still shown" e2e_has_text '│ Top 10 Callers              │  Y  │'
chmod 755 "$dir"
e2e_keys F10
check "editor ended" e2e_wait_done
check_eq "exit status after the second F10" "$E2E_STATUS" 0
check "the edit saved" cmp -s "$dir/setup.dat" <(toggled)
check "the done line" e2e_has_text "setup.dat saved in $dir"
check_eq "no temporary file left" "$(files_in_dir)" "$all_files"
check_eq "still the user's file" "$(stat -c %U "$dir/setup.dat")" nobody

# --- SETUP: another editor holds the directory. F10 says at once, on the
# blank rows 22 to 24, that it waits, where and how long at most, while the
# rest of the picture stands; once the other lets go, the save goes through
# and the words are gone.
hold() {
  rm -f "$E2E_TMP/held" "$E2E_TMP/go"
  flock "$dir" sh -c "touch '$E2E_TMP/held'; while [ ! -e '$E2E_TMP/go' ]; do sleep 0.05; done" &
  holder=$!
  e2e_until test -e "$E2E_TMP/held"
}
fresh
hold
e2e_run "cd '$dir' && MERVO_LOCK_WAIT=20 $as_user '$mervo' SETUP"
check "setup form drawn for the wait" e2e_wait_for 'Path to Tornado User List'
e2e_keys Down Down Down Down Enter
e2e_wait_for '│ Top 10 Callers              │  Y  │' >/dev/null
before=$(picture)
e2e_keys F10
started=$(e2e_now)
check "the wait is told on the form" e2e_wait_for "mervo: another mervo run is working in $dir;"
check "within a second of F10" awk -v a="$started" -v b="$(e2e_now)" 'BEGIN { exit !(b - a < 1) }'
check_eq "rows 22 to 24 tell where and how long" "$(e2e_screen | sed -n 22,24p | tr '\n' ' ' | tr -s ' ' | sed 's/ $//')" \
  "mervo: another mervo run is working in $dir; this run waits up to 20 seconds for it to finish (MERVO_LOCK_WAIT sets how long)."
check_eq "the rest of the picture stands while it waits" "$(picture)" "$before"
touch "$E2E_TMP/go"
wait "$holder"
check "editor ended after the wait" e2e_wait_done
check_eq "exit status after the wait" "$E2E_STATUS" 0
check "the edit saved after the wait" cmp -s "$dir/setup.dat" <(toggled)
check "the words of the wait are gone" eval "! e2e_has_text 'another mervo run'"

# --- SETUP: another editor holds the directory past the lock wait (70);
# once it lets go, F10 saves.
fresh
hold
e2e_run "cd '$dir' && MERVO_LOCK_WAIT=0.3 $as_user '$mervo' SETUP"
check "setup form drawn for the lock" e2e_wait_for 'Path to Tornado User List'
e2e_keys Down Down Down Down Enter F10
check "the busy directory says so" e2e_wait_for 'F10 - Try Again'
check "the words of the busy lock" e2e_has_text "another mervo run is still working in $dir"
check "the words of the wait gave way to them" eval "! e2e_has_text 'this run waits'"
e2e_keys Right
check "the next key leaves the rows blank" e2e_until rows_blank
touch "$E2E_TMP/go"
wait "$holder"
e2e_keys F10
check "editor ended after the lock" e2e_wait_done
check_eq "exit status once the lock was free" "$E2E_STATUS" 0
check "the edit saved after the lock" cmp -s "$dir/setup.dat" <(toggled)

# --- SETUP: Esc after a failed save ends in the trap; the file is old.
fresh
e2e_run "cd '$dir' && $as_user '$mervo' SETUP"
check "setup form drawn for Esc" e2e_wait_for 'Path to Tornado User List'
e2e_keys Down Down Down Down Enter
e2e_wait_for '│ Top 10 Callers              │  Y  │' >/dev/null
chmod 555 "$dir"
e2e_keys F10
check "failed again" e2e_wait_for 'F10 - Try Again'
e2e_keys Escape
check "Esc left" e2e_wait_done
check_eq "exit status of Esc after a failed save" "$E2E_STATUS" 1
check "the trap's message" e2e_has_text ' Warning!!! Error # 75 in line # 137 . Please Connect To Author at '
check "setup.dat untouched" cmp -s "$dir/setup.dat" <(sample)
chmod 755 "$dir"
check_eq "nothing left beside it" "$(files_in_dir)" "$all_files"

# --- SETUP and SETTRS where they could never save: refused before the form.
for target in dir file; do
  fresh
  if [ $target = dir ]; then chmod 555 "$dir"; else chmod 444 "$dir/setup.dat" "$dir/topulkb.dat"; fi
  for command in SETUP SETTRS; do
    e2e_run "clear; cd '$dir' && $as_user '$mervo' $command"
    check "$command refused at once ($target read-only)" e2e_wait_done
    check_eq "$command exit status ($target read-only)" "$E2E_STATUS" 1
    check "$command error 75 in line 137 ($target)" \
      e2e_has_text ' Warning!!! Error # 75 in line # 137 . Please Connect To Author at '
    check "$command drew no form ($target)" eval "! e2e_has_text 'Access Level' && ! e2e_has_text 'Use Defaults'"
    # The user's own directory that it may not write in: the words name
    # the user, and the one permission to give back.
    if [ $target = dir ]; then
      check "$command words: whose file, what it needs, the way out" eval \
        "e2e_screen | tr '\n' ' ' | tr -s ' ' | grep -qF 'by user nobody (Permission denied); its owner is user nobody' &&
         e2e_screen | tr '\n' ' ' | tr -s ' ' | grep -qF 'write access to $dir; chmod u+w $dir'"
    fi
  done
  chmod 755 "$dir"
  check_eq "nothing written ($target read-only)" "$(files_in_dir)" "$all_files"
  check "setup.dat old ($target read-only)" cmp -s "$dir/setup.dat" <(sample)
done

# --- SETTRS: the save of the seven refused, then made possible.
fresh
e2e_run "cd '$dir' && $as_user '$mervo' SETTRS"
check "script frame drawn" e2e_wait_for 'Setup `Top 10 Callers` Script'
e2e_keys Enter Enter
check "use defaults now N" e2e_wait_for ' N  '
e2e_keys F10
check "back in the list pane" e2e_wait_for 'Setup `Top 10 Callers` Script'
before=$(picture)
chmod 555 "$dir"
e2e_keys F10
check "the failed save of the seven says so" e2e_wait_for 'F10 - Try Again   ESC - Leave Without Saving'
check_eq "the script editor's picture stands" "$(picture)" "$before"
chmod 755 "$dir"
e2e_keys F10
check "script editor ended" e2e_wait_done
check_eq "exit status after the second F10 of SETTRS" "$E2E_STATUS" 0
check "topcall.dat saved with the edit" cmp -s "$dir/topcall.dat" <(crlf 0 topcall 6 10 6 50 14 1 7 0)
check_eq "no temporary file left by SETTRS" "$(files_in_dir)" "$all_files"

e2e_finish
