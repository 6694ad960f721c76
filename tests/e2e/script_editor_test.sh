#!/usr/bin/env bash
# The script settings editor on a real terminal: change settings of two
# lists and save them with F10, refuse a path typed for File To Show (too
# long to be kept, and never cut), leave with Esc without writing, type past
# the end of a value field, and a missing settings file ending in the error
# trap before anything is drawn.
mervo=$1
source "$(dirname "$0")/lib.sh"

dir=$E2E_TMP/scripts
crlf() { printf '%s\r\n' "$@"; }

# The seven files as a SysOp's first setup has them.
fresh_files() {
  rm -rf "$dir"
  mkdir -p "$dir"
  local list
  for list in topcall topcps toppost; do crlf 1 $list 6 10 6 50 14 1 7 0 >"$dir/$list.dat"; done
  for list in topdlf topulf topdlkb topulkb; do crlf 1 $list 6 10 6 45 6 60 14 1 7 0 >"$dir/$list.dat"; done
}

# file_is NAME EXPECTED_BYTES_COMMAND...
file_is() {
  local name=$1
  shift
  check "$name has the expected bytes" cmp -s "$dir/$name" <("$@")
}

no_frame() { ! e2e_has_text 'Use Defaults'; }
files_in_dir() { (cd "$dir" && LC_ALL=C ls -A | tr '\n' ' '); }
all_files="topcall.dat topcps.dat topdlf.dat topdlkb.dat toppost.dat topulf.dat topulkb.dat "

e2e_start

# --- Edit two lists and save.
fresh_files
e2e_run "cd '$dir' && '$mervo' SETTRS"
check "frame drawn" e2e_wait_for 'Setup `Top 10 Callers` Script'
check "legend on row 25" test "$(e2e_row 25)" = \
  "    [F10] - Save & Exit * [ESC] - Exit * [ENTER] - Change * [ARROWS] - Move"
e2e_keys Enter
check "settings pane" e2e_wait_for 'Would You Like To Use Default Interface in `Top 10 Callers`?'
e2e_keys Down
check "file name help" e2e_wait_for 'Name of The `Top 10 Callers` File (w/o extension!)'
# The folder path that a display script cannot take: refused, not cut to
# MERVO\WE, and kept in the field with the cursor on its 9th character.
e2e_keys Enter
e2e_text 'MERVO\WEEK\TOPCALL'
e2e_keys Enter
# cursor_at: the character under the cursor, and the cursor's row.
cursor_at() {
  local x y
  x=$(e2e_pane cursor_x) y=$(e2e_pane cursor_y)
  printf '%s,%s' "$(e2e_row $((y + 1)) | python3 -c 'import sys; print(sys.stdin.read()[int(sys.argv[1])])' "$x")" "$y"
}
# cursor_is CHAR,ROW: asked afresh at each poll, not once before the wait.
cursor_is() { test "$(cursor_at)" = "$1"; }
check "the path refused: the cursor on its 9th character, still in the field" e2e_until cursor_is E,2
check "the path refused: nothing stored" e2e_has_text 'Name of The `Top 10 Callers` File (w/o extension!)'
check "the path refused: the field still holds it" e2e_has_text '│ File To Show         │ «'
# Esc erases the entry (seen alone, not as the start of a key sequence);
# the week's callers are shown by their 8-character name.
e2e_keys Escape
check "Esc erased the entry" e2e_wait_for '│ File To Show         │         │'
e2e_text "  TOPCALLW  "
e2e_keys Enter
check "the name taken as typed" e2e_wait_for '│ File To Show         │ TOPCALLW│'
e2e_keys F10
check "back in the list pane" e2e_wait_for 'Setup `Top 10 Callers` Script'
e2e_keys Down Down
check "third list" e2e_wait_for 'Setup `Top 10 File DownLoaders` Script'
e2e_keys Enter
check "setting 2 remembered" e2e_wait_for 'Name of The `Top 10 Downloaders` File (w/o extension!)'
e2e_keys Up
check "use defaults help" e2e_wait_for 'Would You Like To Use Default Interface in `Top 10 File DownLoaders`?'
e2e_keys Enter
check "toggled to no" e2e_wait_for '│ N       │'
e2e_keys F10
check "kept" e2e_wait_for 'Setup `Top 10 File DownLoaders` Script'
e2e_keys F10
check "editor ended" e2e_wait_done
check_eq "exit status after F10" "$E2E_STATUS" 0
check "terminal modes restored" e2e_stty_kept
file_is topcall.dat crlf 1 TOPCALLW 6 10 6 50 14 1 7 0
file_is topdlf.dat crlf 0 topdlf 6 10 6 45 6 60 14 1 7 0
for list in topcps toppost; do file_is $list.dat crlf 1 $list 6 10 6 50 14 1 7 0; done
for list in topulf topdlkb topulkb; do file_is $list.dat crlf 1 $list 6 10 6 45 6 60 14 1 7 0; done
check_eq "no temporary file left" "$(files_in_dir)" "$all_files"

# --- A change kept in the settings pane, then Esc: nothing is written.
fresh_files
inodes_before=$(stat -c %i "$dir"/*.dat | tr '\n' ' ')
e2e_run "cd '$dir' && '$mervo' SETTRS"
check "frame drawn again" e2e_wait_for 'Setup `Top 10 Callers` Script'
e2e_keys Enter
check "settings pane again" e2e_wait_for 'Would You Like To Use Default Interface in `Top 10 Callers`?'
e2e_keys Enter F10
check "kept the toggle" e2e_wait_for 'Setup `Top 10 Callers` Script'
e2e_keys Escape
check "editor left" e2e_wait_done
check_eq "exit status after Esc" "$E2E_STATUS" 0
check "terminal modes restored after Esc" e2e_stty_kept
check_eq "no file replaced" "$(stat -c %i "$dir"/*.dat | tr '\n' ' ')" "$inodes_before"
file_is topcall.dat crlf 1 topcall 6 10 6 50 14 1 7 0

# --- Typing past the end of a value field: the entry scrolls within the
# field's eight cells and the box stays whole, and is refused until cut by
# hand; a value of twelve characters from the file shows cut and marked,
# and is saved whole.
# with_field ROW CELLS: ROW (as captured) with CELLS in columns 62 to 69.
with_field() { printf '%s%s%s' "${1:0:61}" "$2" "${1:69}"; }
row_is() { [ "$(e2e_row "$1")" = "$2" ]; }
others_as() { diff <(e2e_screen | sed "$1d") "$2" >/dev/null; }
fresh_files
crlf 1 TOP10CALLERS 6 10 6 50 14 1 7 0 >"$dir/topcall.dat"
e2e_run "cd '$dir' && '$mervo' SETTRS"
check "frame drawn with a long value" e2e_wait_for 'Setup `Top 10 Callers` Script'
check "the twelve characters shown cut and marked" e2e_wait_for '│ File To Show         │ TOP10CA»│'
e2e_keys Enter Down Enter
check "the value field blanked" e2e_wait_for '│ File To Show         │         │'
row=$(e2e_row 3)
e2e_screen | sed 3d >"$E2E_TMP/around"
e2e_text "ABCDEFGHIJ"
check "ten typed: the end in view, the start marked" e2e_until row_is 3 "$(with_field "$row" '«EFGHIJ ')"
check "ten typed: every other row as it was" others_as 3 "$E2E_TMP/around"
check "ten typed: the cursor inside the box" test "$(e2e_pane cursor_y),$(e2e_pane cursor_x)" = 2,68
e2e_keys Home
check "Home: the start in view, the end marked" e2e_until row_is 3 "$(with_field "$row" 'ABCDEFG»')"
e2e_keys End
e2e_text "KL"
check "twelve typed" e2e_until row_is 3 "$(with_field "$row" '«GHIJKL ')"
check "twelve typed: every other row as it was" others_as 3 "$E2E_TMP/around"
e2e_keys Enter
check "twelve refused: the cursor on the 9th" e2e_until cursor_is I,2
check "twelve refused: every other row as it was" others_as 3 "$E2E_TMP/around"
e2e_keys C-End Enter
check "cut at the cursor by hand, then taken" e2e_wait_for '│ File To Show         │ ABCDEFGH│'
e2e_keys Escape
check "dropped: the long value again" e2e_wait_for '│ File To Show         │ TOP10CA»│'
e2e_keys F10
check "editor ended after the long value" e2e_wait_done
file_is topcall.dat crlf 1 TOP10CALLERS 6 10 6 50 14 1 7 0

# --- A missing settings file: the general error message, nothing drawn or written.
fresh_files
rm "$dir/topulkb.dat"
e2e_run "cd '$dir' && '$mervo' SETTRS"
check "error trap ended it" e2e_wait_done
check_eq "exit status of the error trap" "$E2E_STATUS" 1
check "error 53 at location 137" e2e_has_text ' Warning!!! Error # 53 in line # 137 . Please Connect To Author at '
check "no editor frame" no_frame
check_eq "no file created" "$(files_in_dir)" "topcall.dat topcps.dat topdlf.dat topdlkb.dat toppost.dat topulf.dat "

e2e_finish
