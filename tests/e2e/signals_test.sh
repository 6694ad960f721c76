#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT wherever the program can meet them: an editor
# waiting for a key, an editor's entry with a line half typed, and DO in the
# middle of writing its lists, on a terminal and with none; and the other
# signals whose default would end the process (SIGQUIT, SIGPIPE, SIGUSR1...). Each ends the
# program with 128 + the signal and the terminal given back as it was; no
# file is touched and no temporary file is left behind. Ctrl+C, which the
# editors read as a key, ends them the same way.
mervo=$1
build=$2
source "$(dirname "$0")/lib.sh"

demo=$E2E_TMP/demo
lists=$demo/tornado/mervo
"$build/tools/make_demo" "$demo" >/dev/null || { echo "make_demo failed" >&2; exit 1; }
# Long enough that DO is still scanning when the signal comes.
"$build/tools/make_demo" --generate 300000 "$demo/tornado/users.tor" || { echo "make_demo failed" >&2; exit 1; }
# The lists of an earlier run: a DO that got to its end would replace them.
for list in users stat topcall topcps topdlf topdlkb toppost topulf topulkb; do
  printf 'earlier %s\r\n' "$list" >"$lists/$list.lst"
done
users_tor_sum=$(sha1sum <"$demo/tornado/users.tor")

# Every file's bytes, but users.tor's (large, and only ever opened for
# reading) by its size, time and inode; its bytes are compared at the end.
fingerprint() {
  (cd "$demo" && find . -type f ! -name users.tor -print0 | LC_ALL=C sort -z | xargs -0 sha1sum &&
    stat -c '%n %s %Y %i' tornado/users.tor)
}
before=$(fingerprint)
files_kept() { [ "$(fingerprint)" = "$before" ]; }
no_temporary_file() { [ -z "$(find "$demo" -name '.*')" ]; }
# The list run has its first temporary file open: it is writing. It is
# held there (lib.sh's e2e_hold_library) until the signal has been sent:
# once seen writing it has only a tenth of a second left, less than a busy
# machine may take to send it.
until_writing() { e2e_until_writing "$1" "$lists"; }
hold_library=$(e2e_hold_library) || { echo "the library that holds a run was not built" >&2; exit 1; }
held_env=(env LD_PRELOAD="$hold_library" E2E_HOLD_DIR="$E2E_HOLD_DIR" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")

# The terminal is as the shell had it: cooked modes, cursor shown, normal screen.
terminal_given_back() {
  e2e_stty_kept && [ "$(e2e_pane cursor_flag)" = 1 ] && [ "$(e2e_pane alternate_on)" = 0 ] &&
    [ "$(e2e_pane keypad_cursor_flag)" = 0 ]
}
pid_of_program() { e2e_until test -s "$E2E_TMP/pid" && cat "$E2E_TMP/pid"; }
# Runs the program in the pane, in the demo directory, with a known pid;
# WORDS (env and its settings) come before it.
run_with_pid() {  # MODE [WORDS]
  rm -f "$E2E_TMP/pid"
  e2e_text "cd '$demo'; "
  e2e_run "sh -c 'echo \$\$ >$E2E_TMP/pid; exec \"\$0\" \"\$@\"' ${2:-} '$mervo' $1"
}

# Brings the program in the pane to where the signal is to come.
setup_waiting() { e2e_wait_for "Path to Tornado User List"; }
setup_in_entry() {
  setup_waiting && e2e_keys Enter && e2e_text 'd:\elsewhere' && e2e_wait_for 'd:\elsewhere'
}
settrs_waiting() { e2e_wait_for 'Setup `Top 10 Callers` Script'; }
settrs_in_entry() {
  settrs_waiting && e2e_keys Enter && e2e_wait_for 'Would You Like To Use Default Interface' &&
    e2e_keys Down && e2e_wait_for 'Name of The `Top 10 Callers` File' &&
    e2e_keys Enter && e2e_text 'newname' && e2e_wait_for 'newname'
}
do_writing() { e2e_until_held && until_writing "$pid"; }

# after_signal NAME SIGNAL STATUS: what every case must leave.
after_signal() {
  check_eq "$1: exit status" "$3" $((128 + $(kill -l "$2")))
  check "$1: every file as it was" files_kept
  check "$1: no temporary file left" no_temporary_file
}

e2e_start

# --- On the terminal: SETUP and SETTRS waiting and typing, DO writing.
# on_terminal SIGNAL "MODE REACH": runs MODE, brings it to REACH, sends SIGNAL.
on_terminal() {
  local signal=$1 word=${2% *} reach=${2#* }
  local name="SIG$signal, $word $(tr _ " " <<<"${reach#*_}")"
  if [ "$word" = DO ]; then
    e2e_arm_hold
    run_with_pid "$word" "${held_env[*]}"
  else
    run_with_pid "$word"
  fi
  pid=$(pid_of_program)
  if ! $reach; then
    check "$name: reached" false
    kill -s KILL "$pid" 2>/dev/null
    e2e_release_hold
    e2e_wait_done
    return
  fi
  kill -s "$signal" "$pid"
  e2e_release_hold
  check "$name: ended" e2e_wait_done
  after_signal "$name" "$signal" "$E2E_STATUS"
  check "$name: terminal given back" terminal_given_back
}
for signal in TERM HUP INT; do
  for situation in "SETUP setup_waiting" "SETUP setup_in_entry" "SETTRS settrs_waiting" \
    "SETTRS settrs_in_entry" "DO do_writing"; do
    on_terminal "$signal" "$situation"
  done
done
# The other signals that would end a process by default end it as cleanly.
for signal in QUIT USR1; do
  for situation in "SETUP setup_waiting" "DO do_writing"; do on_terminal "$signal" "$situation"; done
done

# --- Ctrl+C in an editor is a key, not a signal, and ends it alike.
run_with_pid SETUP
setup_waiting >/dev/null
e2e_keys C-c
check "Ctrl+C ended the editor" e2e_wait_done
after_signal "Ctrl+C in SETUP" INT "$E2E_STATUS"
check "terminal given back after Ctrl+C" terminal_given_back

# --- With no terminal at all (cron, a BBS event): DO in its own session,
# stdin and stdout not terminals. A shell without job control starts
# background commands with SIGINT ignored; env gives it its default back.
# Every other signal that would end the process ends the run as SIGTERM does.
for signal in TERM HUP INT QUIT PIPE USR1 USR2 ALRM RTMIN; do
  name="SIG$signal, DO without a terminal"
  e2e_arm_hold
  (cd "$demo" && exec setsid env --default-signal "${held_env[@]}" "$mervo" DO </dev/null >"$E2E_TMP/out" 2>&1) &
  pid=$!
  if e2e_until_held && until_writing "$pid"; then
    kill -s "$signal" "$pid"
  else
    check "$name: reached" false
    kill -s KILL "$pid"
  fi
  e2e_release_hold
  wait "$pid"
  after_signal "$name" "$signal" "$?"
  check_eq "$name: nothing printed" "$(cat "$E2E_TMP/out")" ""
done

check_eq "users.tor as it was" "$(sha1sum <"$demo/tornado/users.tor")" "$users_tor_sum"
e2e_finish
