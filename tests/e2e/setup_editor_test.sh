#!/usr/bin/env bash
# The setup editor on a real terminal: edit the path and a flag and save
# with F10, edit and leave with Esc without writing, type a path longer
# than its field, a path typed with a non-ASCII letter in a UTF-8 locale
# that the next list run enters, and a missing or short setup.dat ending in
# the error trap before anything is drawn.
mervo=$1
source "$(dirname "$0")/lib.sh"

dir=$E2E_TMP/setup
crlf() { printf '%s\r\n' "$@"; }
sample() { crlf 'C:\TORNADO' 255 254 1 1 0 0 1 1 1 1 1 1 1 1 1 1 1 1; }

fresh_file() {
  rm -rf "$dir"
  mkdir -p "$dir"
  sample >"$dir/setup.dat"
}

no_form() { ! e2e_has_text 'Access Level'; }
files_in_dir() { (cd "$dir" && LC_ALL=C ls -A | tr '\n' ' '); }

e2e_start

# --- Edit the path and the SysOp flag of the callers list, save with F10.
fresh_file
e2e_run "cd '$dir' && '$mervo' SETUP"
check "form drawn" e2e_wait_for 'Path to Tornado User List'
check "path shown as stored" e2e_has_text '│ C:\TORNADO '
check "legend on row 25" test "$(e2e_row 25)" = \
  "      [F10] - Save * [ESC] - No Save * [ENTER] - Change * [ARROWS] - Move"
check "help of the path row" e2e_has_text 'Full path to TORNADO user list, configuration (*.dat) files, etc.'
e2e_keys Enter
e2e_text "  D:\\BBS\\Tornado  "
e2e_keys Enter
check "new path shown as typed" e2e_wait_for '│ D:\BBS\Tornado '
e2e_keys Down Down Down Down
check "help of the callers row" e2e_wait_for "Using [Co]SysOp's calls in 'Top 10 Callers' on your BBS"
e2e_keys Enter
check "callers SysOp flag now Y" e2e_wait_for '│ Top 10 Callers              │  Y  │  │ Top 10 Callers              │  N  │'
e2e_keys F10
check "editor ended" e2e_wait_done
check_eq "exit status after F10" "$E2E_STATUS" 0
check "terminal modes restored" e2e_stty_kept
check "setup.dat written" cmp -s "$dir/setup.dat" \
  <(crlf 'D:\BBS\Tornado' 255 254 1 1 1 0 1 1 1 1 1 1 1 1 1 1 1 1)
check_eq "no temporary file left" "$(files_in_dir)" "setup.dat "

# --- Edits, then Esc: the file is neither rewritten nor replaced.
fresh_file
inode_before=$(stat -c %i "$dir/setup.dat")
e2e_run "cd '$dir' && '$mervo' SETUP"
check "form drawn again" e2e_wait_for 'Path to Tornado User List'
e2e_keys Down Enter
e2e_text "100"
e2e_keys Enter Down Down Enter Right Enter
check "statistics flags toggled" e2e_wait_for '│ Statistics                  │  N  │  │ Statistics                  │  N  │'
e2e_keys Escape
check "editor left" e2e_wait_done
check_eq "exit status after Esc" "$E2E_STATUS" 0
check "terminal modes restored after Esc" e2e_stty_kept
check_eq "file not replaced" "$(stat -c %i "$dir/setup.dat")" "$inode_before"
check "file unchanged" cmp -s "$dir/setup.dat" <(sample)

# --- Typing past the end of the path field: the entry scrolls within the
# field's 42 cells, the frame and the rows around it stay as they were,
# and the path shown cut is marked; setup.dat gets it whole.
# field_row TEXT: row 2 with TEXT (42 cells) in the field.
field_row() {
  local cells=$1
  while [ ${#cells} -lt 42 ]; do cells+=' '; done  # in characters: « and » are two bytes
  printf '  │ Path to Tornado User List   │ %s │' "$cells"
}
row_is() { [ "$(e2e_row "$1")" = "$2" ]; }
others_as() { diff <(e2e_screen | sed 2d) "$1" >/dev/null; }
long=/srv/tornado/$(printf 'q%.0s' {1..47})  # 60 characters
fresh_file
e2e_run "cd '$dir' && '$mervo' SETUP"
check "form drawn for the long path" e2e_wait_for 'Path to Tornado User List'
e2e_keys Enter
check "field blanked for the entry" e2e_until row_is 2 "$(field_row '')"
e2e_screen | sed 2d >"$E2E_TMP/around"
e2e_text "${long:0:45}"
check "45 typed: the end in view, the start marked" e2e_until row_is 2 "$(field_row "«${long:5:40}")"
check "45 typed: every other row as it was" others_as "$E2E_TMP/around"
check "45 typed: the cursor on the field's last cell" test "$(e2e_pane cursor_y),$(e2e_pane cursor_x)" = 1,75
e2e_keys Home
check "Home: the start in view, the end marked" e2e_until row_is 2 "$(field_row "${long:0:41}»")"
check "Home: the cursor on the field's first cell" test "$(e2e_pane cursor_x)" = 34
e2e_keys End
e2e_text "${long:45}"
check "60 typed: the end in view" e2e_until row_is 2 "$(field_row "«${long:20:40}")"
check "60 typed: every other row as it was" others_as "$E2E_TMP/around"
e2e_keys Enter
check "after Enter: cut and marked" e2e_until row_is 2 "$(field_row "${long:0:41}»")"
e2e_keys F10
check "editor ended after the long path" e2e_wait_done
check "setup.dat holds all 60 characters" cmp -s "$dir/setup.dat" \
  <(crlf "$long" 255 254 1 1 0 0 1 1 1 1 1 1 1 1 1 1 1 1)

# --- A path with an a umlaut, typed in a UTF-8 locale (lib.sh sets
# C.UTF-8): stored as the directory's UTF-8 name, shown back as typed, and
# the next list run writes its lists there.
fresh_file
tornado="$dir/tornädo"
mkdir -p "$tornado/mervo"
head -c 624 /dev/zero >"$tornado/users.tor"
e2e_run "cd '$dir' && '$mervo' SETUP"
check "form drawn for the umlaut" e2e_wait_for 'Path to Tornado User List'
e2e_keys Enter
e2e_text "$tornado"
e2e_keys Enter
check "typed umlaut shown" e2e_wait_for "│ $tornado "
e2e_keys F10
check "editor ended after the umlaut" e2e_wait_done
check_eq "exit status after saving the umlaut" "$E2E_STATUS" 0
check "path stored in UTF-8" cmp -s "$dir/setup.dat" \
  <(crlf "$tornado" 255 254 1 1 0 0 1 1 1 1 1 1 1 1 1 1 1 1)
e2e_run "cd '$dir' && '$mervo' SETUP"
check "stored umlaut shown at start" e2e_wait_for "│ $tornado "
e2e_keys Escape
check "editor left after showing the umlaut" e2e_wait_done
(cd "$dir" && "$mervo" DO </dev/null >"$E2E_TMP/do.out" 2>"$E2E_TMP/do.err")
check_eq "DO enters the directory typed" "$?" 0
check "DO wrote its lists there" test -s "$tornado/mervo/users.lst" -a -s "$tornado/mervo/topcall.lst"
check_eq "DO said nothing" "$(cat "$E2E_TMP/do.out" "$E2E_TMP/do.err")" ""

# --- Missing or short setup.dat: the general error message, nothing drawn.
fresh_file
rm "$dir/setup.dat"
e2e_run "clear; cd '$dir' && '$mervo' SETUP"
check "error trap ended it" e2e_wait_done
check_eq "exit status of the error trap" "$E2E_STATUS" 1
check "error 53 at location 137" e2e_has_text ' Warning!!! Error # 53 in line # 137 . Please Connect To Author at '
check "no form for a missing file" no_form
check_eq "no file created" "$(files_in_dir)" ""

fresh_file
sample | head -c -4 >"$dir/setup.dat"  # the last line and its CR LF gone
e2e_run "clear; cd '$dir' && '$mervo' SETUP"
check "error trap ended the short file" e2e_wait_done
check_eq "exit status for the short file" "$E2E_STATUS" 1
check "error 62 at location 137" e2e_has_text ' Warning!!! Error # 62 in line # 137 . Please Connect To Author at '
check "no form for a short file" no_form

e2e_finish
