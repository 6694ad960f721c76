# Helpers for end-to-end tests that drive a program on a real terminal: a
# private tmux server (its own socket, no user configuration) with one
# 80x25 pane running a plain bash. Source it from a *_test.sh script.
#
#   e2e_start [TERM]          server and pane; TERM inside the pane (default tmux-256color)
#   e2e_run COMMAND           types COMMAND in the pane's shell, framed so that
#                             e2e_wait_done sees its end, with `stty -g` taken
#                             before and after and the exit status kept
#   e2e_wait_done             waits for the command's end; sets E2E_STATUS
#   e2e_wait_for TEXT         waits until TEXT is on the pane
#   e2e_keys KEY...           tmux send-keys (key names such as Up, C-c, Enter)
#   e2e_text TEXT             types TEXT literally
#   e2e_bytes HEX...          sends raw bytes (what a terminal sends for a key)
#   e2e_screen / e2e_row N    the pane as text / row N of it
#   e2e_colours               the pane with its colour escapes
#   e2e_pane FORMAT           a tmux format of the pane (cursor_y, cursor_flag...)
#   e2e_resize COLS ROWS      and waits until the pane's terminal has that size
#   e2e_until_writing PID DIR waits until process PID has a file open for
#                             writing in DIR (its unnamed temporary file
#                             shows as DIR/#inode, a named one as DIR/.name.*)
#   e2e_hold_library          hold_run.c built: preloaded into a run (LD_PRELOAD,
#                             with E2E_HOLD_DIR in its environment) it holds
#                             the run once it has made its first temporary
#                             file, while the hold is armed (e2e_arm_hold);
#                             e2e_until_held waits for a run held there,
#                             e2e_release_hold lets it go on
#   check NAME CONDITION...   records a failure when the command fails
#   e2e_finish                prints the tally and exits 0 or 1
#   at_time WHEN COMMAND...   runs COMMAND with its clock starting at WHEN
#                             ("2027-03-08 23:55:00", a local time of TZ)
#   e2e_need_faketime         skips the test (status 77) without libfaketime
#
# Waiting is always for something to appear, with a deadline; no sleep
# stands in for synchronisation.

set -u

# The files a test makes for itself get the usual bits whatever umask it
# was started with (a strict one would shut out the runs as nobody); a case
# about the umask sets its own.
umask 022

E2E_SOCKET="mervo-e2e-$$-${RANDOM}"
E2E_TMP=$(mktemp -d)
E2E_PASSED=0
E2E_FAILED=0
E2E_TIMEOUT=${E2E_TIMEOUT:-10}
E2E_STATUS=
export LC_ALL=C.UTF-8 LANG=C.UTF-8

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
  e2e_tmux kill-server >/dev/null 2>&1
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

if ! command -v tmux >/dev/null; then
  echo "tmux is needed for the end-to-end terminal tests (scripts/ensure-packages.sh installs it)" >&2
  exit 1
fi

# A fresh server with one pane; the shell's prompt is "$ ".
e2e_start() {
  local term=${1:-tmux-256color} try
  e2e_tmux kill-server >/dev/null 2>&1
  cat >"$E2E_TMP/bashrc" <<'EOF'
PS1='$ '
PS2='> '
unset PROMPT_COMMAND HISTFILE
EOF
  # A server that was just killed may still hold the socket for a moment,
  # and a new client that reaches it sees it exit: then it is tried again
  # once the old one has gone.
  for try in 1 2 3; do
    e2e_tmux start-server \; \
      set -g default-terminal "$term" \; \
      set -g escape-time 10 \; \
      set -g status off \; \
      set -g history-limit 100 \; \
      set -g remain-on-exit off \; \
      new-session -d -s e2e -x 80 -y 25 "bash --noprofile --rcfile '$E2E_TMP/bashrc' -i" && break
    [ "$try" = 3 ] && return 1
    e2e_tmux kill-server >/dev/null 2>&1
    e2e_until e2e_no_server
  done
  e2e_tmux set -g window-size manual
  e2e_wait_for '$' || { echo "the pane's shell did not start" >&2; return 1; }
  local got
  got=$(e2e_tmux display-message -p -t e2e '#{pane_width}x#{pane_height}')
  [ "$got" = 80x25 ] || { echo "pane is $got, not 80x25" >&2; return 1; }
}

e2e_no_server() { ! e2e_tmux has-session >/dev/null 2>&1; }
e2e_screen() { e2e_tmux capture-pane -p -t e2e; }
e2e_colours() { e2e_tmux capture-pane -p -e -t e2e; }
e2e_row() { e2e_screen | sed -n "${1}p"; }
e2e_pane() { e2e_tmux display-message -p -t e2e "#{$1}"; }
e2e_keys() { e2e_tmux send-keys -t e2e "$@"; }
e2e_text() { e2e_tmux send-keys -t e2e -l -- "$1"; }
e2e_bytes() { e2e_tmux send-keys -t e2e -H "$@"; }
# tmux hands a new size to the pane's terminal a little later, and several
# pending ones in its own order; each resize waits until the terminal has it.
e2e_pty_size() { stty -F "$(e2e_pane pane_tty)" size; }
e2e_pty_size_is() { [ "$(e2e_pty_size)" = "$1" ]; }
e2e_resize() {
  e2e_tmux resize-window -t e2e -x "$1" -y "$2"
  e2e_until e2e_pty_size_is "$2 $1" && return 0
  echo "the pane's terminal did not become $1x$2; it is $(e2e_pty_size) (rows, columns)" >&2
  return 1
}

# Seconds since the epoch with fractions, for deadlines.
e2e_now() { date +%s.%N; }
e2e_before() { awk -v now="$(e2e_now)" -v end="$1" 'BEGIN { exit !(now < end) }'; }
e2e_deadline() { awk -v now="$(e2e_now)" -v wait="${1:-$E2E_TIMEOUT}" 'BEGIN { printf "%.3f", now + wait }'; }

# Polls until the command succeeds or the deadline passes.
e2e_until() {
  local end
  end=$(e2e_deadline)
  while ! "$@"; do
    e2e_before "$end" || return 1
    sleep 0.02
  done
}

e2e_has_text() { e2e_screen | grep -qF -- "$1"; }
e2e_wait_for() {
  e2e_until e2e_has_text "$1" && return 0
  echo "timed out waiting for '$1'; the pane shows:" >&2
  e2e_screen | sed 's/^/  | /' >&2
  return 1
}

# The command runs in the pane's shell between two `stty -g`; its status
# is written last, so that its file appearing means everything is done.
# The pane is cleared first: what the last program left on the screen
# would otherwise satisfy a wait meant for the new one.
e2e_run() {
  rm -f "$E2E_TMP/status" "$E2E_TMP/stty.before" "$E2E_TMP/stty.after"
  e2e_tmux send-keys -R -t e2e \; clear-history -t e2e
  e2e_text "stty -g >$E2E_TMP/stty.before; $1; s=\$?; stty -g >$E2E_TMP/stty.after; echo \$s >$E2E_TMP/status.new; mv $E2E_TMP/status.new $E2E_TMP/status"
  e2e_keys Enter
}

e2e_wait_done() {
  E2E_STATUS=
  if ! e2e_until test -s "$E2E_TMP/status"; then
    echo "timed out waiting for the command to end; the pane shows:" >&2
    e2e_screen | sed 's/^/  | /' >&2
    return 1
  fi
  E2E_STATUS=$(cat "$E2E_TMP/status")
  # The shell prints its prompt after the status file is written.
  e2e_until e2e_prompt_back || true
}

# After a command: the cursor stands just after a "$ " prompt (which may
# have been printed over what the program left on that row).
e2e_prompt_back() {
  local y x row
  y=$(e2e_pane cursor_y)
  x=$(e2e_pane cursor_x)
  row=$(e2e_row $((y + 1)))
  [ "$x" -ge 2 ] && { [ "${row:x-2}" = '$' ] || [ "${row:x-2:2}" = '$ ' ]; }
}

e2e_stty_kept() { cmp -s "$E2E_TMP/stty.before" "$E2E_TMP/stty.after"; }

# check NAME COMMAND...: COMMAND must succeed.
check() {
  local name=$1
  shift
  if "$@"; then
    E2E_PASSED=$((E2E_PASSED + 1))
  else
    E2E_FAILED=$((E2E_FAILED + 1))
    echo "FAIL: $name" >&2
  fi
}

# check_eq NAME GOT WANTED
check_eq() {
  if [ "$2" = "$3" ]; then
    E2E_PASSED=$((E2E_PASSED + 1))
  else
    E2E_FAILED=$((E2E_FAILED + 1))
    printf 'FAIL: %s\n  got:    %q\n  wanted: %q\n' "$1" "$2" "$3" >&2
  fi
}

e2e_finish() {
  echo "$E2E_PASSED passed, $E2E_FAILED failed"
  [ "$E2E_FAILED" -eq 0 ]
  exit
}

export E2E_HOLD_DIR=$E2E_TMP/hold
e2e_hold_library() {
  local library=$E2E_TMP/hold_run.so
  [ -e "$library" ] || cc -shared -fPIC -o "$library" "$(dirname "${BASH_SOURCE[0]}")/hold_run.c" -ldl || return 1
  echo "$library"
}
e2e_arm_hold() {
  mkdir -p "$E2E_HOLD_DIR"
  rm -f "$E2E_HOLD_DIR/held" "$E2E_HOLD_DIR/go"
  touch "$E2E_HOLD_DIR/arm"
}
e2e_until_held() { e2e_until test -e "$E2E_HOLD_DIR/held"; }
e2e_release_hold() { mkdir -p "$E2E_HOLD_DIR" && touch "$E2E_HOLD_DIR/go"; }

e2e_until_writing() {
  local pid=$1 dir end=$((SECONDS + E2E_TIMEOUT))
  dir=$(realpath "$2")
  until find "/proc/$pid/fd" -lname "$dir/#*" -o -lname "$dir/.*" 2>/dev/null | grep -q .; do
    [ "$SECONDS" -lt "$end" ] && kill -0 "$pid" 2>/dev/null || return 1
  done
}


. "$(dirname "${BASH_SOURCE[0]}")/faked_clock.sh"

e2e_need_faketime() {
  [ -r "$E2E_FAKETIME_LIB" ] || { echo "SKIP: libfaketime is not installed"; exit 77; }
}
# at_time WHEN CMD...: CMD with the clock starting at WHEN.
at_time() {
  local when=$1
  shift
  faked_clock "@$when" "$@"
}
