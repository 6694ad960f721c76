#!/usr/bin/env bash
# The terminal as the user meets it: what the program shows stays on the
# screen after it exits with the prompt below, the terminal's modes and its
# cursor come back whatever ends the program (a crash, a terminal that goes
# away, Ctrl+C or a signal while browsing; signals_test.sh has the rest),
# a list run that waits for another says so at once, an 80x24 window
# shows the editors, smaller ones get a notice, the size is
# the terminal's, Alt keys and pastes never do harm, the trap's bell
# sounds, and keys read the same under every terminal type.
mervo=$1
build=$2
probe=$build/tools/terminal_probe
source "$(dirname "$0")/lib.sh"

empty=$E2E_TMP/empty
demo=$E2E_TMP/demo
mkdir -p "$empty"
"$build/tools/make_demo" "$demo" >/dev/null || { echo "make_demo failed" >&2; exit 1; }

# The terminal is as the shell had it: cooked modes, cursor shown, normal screen.
terminal_given_back() {
  e2e_stty_kept && [ "$(e2e_pane cursor_flag)" = 1 ] && [ "$(e2e_pane alternate_on)" = 0 ] &&
    [ "$(e2e_pane keypad_cursor_flag)" = 0 ]
}
# The prompt stands at the start of row N.
prompt_on_row() { [ "$(e2e_pane cursor_y)" = $(($1 - 1)) ] && e2e_prompt_back; }
# The prompt stands on a row below row N.
prompt_below_row() { [ "$(e2e_pane cursor_y)" -ge "$1" ] && e2e_prompt_back; }
# A process that has ended counts as gone even while nobody reaps it: once
# its shell has died first, it waits as a zombie for an init that may never
# collect it.
gone() { ! kill -0 "$1" 2>/dev/null || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ]; }
pid_of_program() { e2e_until test -s "$E2E_TMP/pid" && cat "$E2E_TMP/pid"; }
# Runs the program as the pane's foreground process with a known pid.
run_with_pid() {
  rm -f "$E2E_TMP/pid"
  e2e_run "sh -c 'echo \$\$ >$E2E_TMP/pid; exec \"\$0\" \"\$@\"' $*"
}

e2e_start

# --- The usage screen stays, with the prompt on row 21 below it.
e2e_run "cd '$empty' && '$mervo'"
check "usage ended" e2e_wait_done
check_eq "usage exit status" "$E2E_STATUS" 0
check_eq "usage line 6" "$(e2e_row 6)" "  Empty Command Line or Wrong Parameters. :-("
check_eq "usage line 10: byte 4 as a diamond" "$(e2e_row 10)" "            ♦ TextMode UserList"
check_eq "usage line 20" "$(e2e_row 20)" "    SETTRS Setup Tornado Scripts"
check "prompt below the usage screen" prompt_on_row 21
check "terminal given back after the usage screen" terminal_given_back

# --- --help prints below what the terminal showed, and clears nothing.
e2e_run "echo kept-above; '$mervo' --help"
check "help ended" e2e_wait_done
check_eq "help exit status" "$E2E_STATUS" 0
check "what stood above is kept" e2e_has_text "kept-above"
check "help ends with the pointer to the manual" e2e_has_text "  See man mervo"
check "terminal given back after help" terminal_given_back

# --- The error trap's message stays visible in red, and its bell sounds
# (tmux flags a window that rang it) though the list run starts the
# terminal only at its end.
bell_rung() { [ "$(e2e_pane window_bell_flag)" = 1 ]; }
check "no bell before the list run" test "$(e2e_pane window_bell_flag)" = 0
e2e_run "cd '$empty' && '$mervo' DO"
check "list run ended" e2e_wait_done
check "the trap's bell in the list run" e2e_until bell_rung
check_eq "error trap exit status" "$E2E_STATUS" 1
check_eq "message on row 11" "$(e2e_row 11)" '                           Can'"'"'t Find File "SETUP.DAT"'
check_eq "advice on row 12" "$(e2e_row 12)" '                 Please, Run "MERVO /setup" To Configure Program'
check "message in red" grep -qF $'\e[31mCan\'t Find File' <(e2e_colours)
# Once the terminal is given back, plain words from row 13 on, then the prompt.
check "words below the message" grep -q "^setup.dat not found in $empty " <(e2e_row 13)
check "words wrapped between words" grep -q "^start mervo in the settings directory" <(e2e_screen | sed -n 14,15p)
check "prompt below the words" prompt_below_row 14
check "terminal given back after the error trap" terminal_given_back

# --- The closing screen after a list run, colours and all; row 25 survives too.
e2e_run "cd '$demo' && '$mervo' DO"
check "list run done" e2e_wait_done
check_eq "list run exit status" "$E2E_STATUS" 0
check "rows 1 to 6 blank" test -z "$(e2e_screen | sed -n 1,6p | tr -d ' \n')"
check "logo's top edge on row 7" grep -q '^╒═══╕' <(e2e_row 7)
row15=$(e2e_row 15) row19=$(e2e_row 19)
check_eq "panel on rows 15 to 19" "${row15:2:1}${row15:77:1}${row19:2:1}${row19:77:1}" "┌┐└┘"
check "white on light grey band" grep -qF $'\e[97m\e[47m▓▓▓' <(e2e_colours | sed -n 8p)
check "light blue on blue band" grep -qF $'\e[94m\e[44m░░░' <(e2e_colours | sed -n 10p)
check "light red on red band" grep -qF $'\e[91m\e[41m░░░' <(e2e_colours | sed -n 12p)
check "dark grey lower edges" grep -qF $'\e[90m╘═══╛' <(e2e_colours | sed -n 14p)
check_eq "what was done, on row 21" "$(e2e_row 21)" "18 users: nine lists written to $demo/tornado/mervo"
check "prompt on row 22 below that" prompt_on_row 22
check "terminal given back after the list run" terminal_given_back

# --- Another run holds the Tornado directory: the wait is told on the
# terminal within a second (no picture is up yet), and once the other lets
# go the run ends with the same closing screen, the words gone.
closing=$(e2e_colours)
rm -f "$E2E_TMP/held" "$E2E_TMP/go"
flock "$demo/tornado" sh -c "touch '$E2E_TMP/held'; while [ ! -e '$E2E_TMP/go' ]; do sleep 0.05; done" &
holder=$!
e2e_until test -e "$E2E_TMP/held"
e2e_text "cd '$demo'; "
run_with_pid "env MERVO_LOCK_WAIT=20 '$mervo' DO"
pid_of_program >/dev/null
started=$(e2e_now)
check "a lock wait is told" e2e_wait_for "mervo: another mervo run is working in $demo/tornado; this"
check "within a second" awk -v a="$started" -v b="$(e2e_now)" 'BEGIN { exit !(b - a < 1) }'
check "with the longest wait" e2e_has_text "run waits up to 20 seconds for it to finish (MERVO_LOCK_WAIT sets how long)."
touch "$E2E_TMP/go"
wait "$holder"
check "list run done after the wait" e2e_wait_done
check_eq "list run exit status after the wait" "$E2E_STATUS" 0
check "the words of the wait are gone" eval "! e2e_has_text 'another mervo run'"
check_eq "the closing screen as without a wait" "$(e2e_colours)" "$closing"
e2e_run "cd '$demo' && '$probe' glyphs"
check "probe drew" e2e_wait_for "glyphs shown"
check "byte 0 blank, 1 to 31 and 127 as glyphs" \
  test "$(e2e_row 1)" = "  ☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼ ► ◄ ↕ ‼ ¶ § ▬ ↨ ↑ ↓ → ← ∟ ↔ ▲ ▼"
check_eq "bytes 96 to 127" "$(e2e_row 4)" '` a b c d e f g h i j k l m n o p q r s t u v w x y z { | } ~ ⌂'
check_eq "bytes 192 to 223" "$(e2e_row 7)" "└ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧ ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀"
check "cursor hidden while showing" test "$(e2e_pane cursor_flag)" = 0
e2e_keys x
check "probe ended" e2e_wait_done
# The picture reaches the bottom line: it scrolls up by one for the prompt.
check_eq "row 25, the terminal's bottom line, kept" "$(e2e_row 24)" "15X 15X 15X 15X 15X 15X 15X 15X"
check "prompt below a picture that fills the terminal" prompt_on_row 25

# --- 80x24, the usual default window: the editors' blank row 24 is left
# out, the key legend of row 25 on the bottom line, and everything works.
check "window 80x24" e2e_resize 80 24
e2e_run "cd '$demo' && '$mervo' SETUP"
check "editor on 80x24" e2e_wait_for "Path to Tornado User List"
check_eq "80x24: legend on the bottom line" "$(e2e_row 24)" \
  "      [F10] - Save * [ESC] - No Save * [ENTER] - Change * [ARROWS] - Move"
check "80x24: row 23 blank" test -z "$(e2e_row 23 | tr -d ' ')"
check "80x24: rows 1 to 21 in place" grep -q '^  └─*┘$' <(e2e_row 21)
e2e_keys Down
check "80x24: Down moves" e2e_wait_for "(SysOp OR ordinary User)"
e2e_keys Up Enter
cursor_in_path_entry() { [ "$(e2e_pane cursor_flag)$(e2e_pane cursor_y)" = 11 ]; }
check "80x24: cursor on the entry's row" e2e_until cursor_in_path_entry
e2e_text "elsewhere"
e2e_keys Enter
check "80x24: entry taken" e2e_wait_for "│ elsewhere "
e2e_keys Escape
check "80x24: editor left" e2e_wait_done
check_eq "80x24: exit status" "$E2E_STATUS" 0
check_eq "80x24: what was done, below the closing screen" "$(e2e_row 21)" "setup.dat not changed"
check "80x24: prompt below that" prompt_on_row 22
check "80x24: terminal given back" terminal_given_back
e2e_run "cd '$empty' && '$mervo'"
check "80x24: usage ended" e2e_wait_done
check_eq "80x24: usage line 2" "$(e2e_row 2)" "  MERVO - Pelvane. Version 1.00"
check_eq "80x24: usage line 20" "$(e2e_row 20)" "    SETTRS Setup Tornado Scripts"
check "80x24: prompt on row 21" prompt_on_row 21

# --- A window that cannot show the screen: a notice naming both sizes;
# the screen comes back when the window grows; after the exit the screen
# is printed.
e2e_run "cd '$demo' && '$mervo' SETUP"
e2e_wait_for "Path to Tornado User List" >/dev/null
check "window 80x23" e2e_resize 80 23
check "notice on a small window" e2e_wait_for "MERVO needs at least 80x24; this terminal is 80x23"
check "window 100x26" e2e_resize 100 26
check "editor back when the window grows" e2e_wait_for "Path to Tornado User List"
check "window 79x30" e2e_resize 79 30
check "notice names the new size" e2e_wait_for "this terminal is 79x30"
# In a narrow window the notice is wrapped to it, every word of it there.
check "window 40x30" e2e_resize 40 30
check "notice wrapped: its first line" e2e_wait_for "MERVO needs at least 80x24; this"
check "notice wrapped: the size on a line below" e2e_has_text "terminal is 40x30"
check "notice wrapped: the whole request" e2e_has_text "Please make the window larger."
check "window 80x25" e2e_resize 80 25
check "editor back at 80x25" e2e_wait_for "Path to Tornado User List"
e2e_keys Escape
check "editor left" e2e_wait_done
check_eq "editor exit status" "$E2E_STATUS" 0
check "terminal given back after the editor" terminal_given_back
e2e_resize 80 23
e2e_keys C-l
e2e_run "cd '$empty' && '$mervo'"
check "usage on a small window ended" e2e_wait_done
check_eq "usage printed in full: line 2" "$(e2e_row 2)" "  MERVO - Pelvane. Version 1.00"
check_eq "usage printed in full: line 20" "$(e2e_row 20)" "    SETTRS Setup Tornado Scripts"
check "prompt on row 21 of a 23-row window" prompt_on_row 21
check "terminal given back on a small window" terminal_given_back
e2e_resize 80 25

# --- LINES and COLUMNS in the environment do not hide the real size.
e2e_run "cd '$demo' && LINES=10 COLUMNS=10 '$mervo' SETUP"
check "LINES and COLUMNS exported: editor drawn" e2e_wait_for "Path to Tornado User List"
check "LINES and COLUMNS exported: no notice" test -z "$(e2e_screen | grep -F 'MERVO needs')"
e2e_resize 79 30
check "LINES and COLUMNS exported: a resize still seen" e2e_wait_for "this terminal is 79x30"
e2e_resize 80 25
e2e_wait_for "Path to Tornado User List" >/dev/null
e2e_keys Escape
check "LINES and COLUMNS exported: editor left" e2e_wait_done

# --- Ctrl+C or a signal while browsing: the prompt lands below the form,
# which scrolls up by one to make room.
for way in Ctrl+C SIGTERM; do
  e2e_text "cd '$demo'; "
  run_with_pid "'$mervo' SETUP"
  e2e_wait_for "Path to Tornado User List" >/dev/null
  if [ $way = Ctrl+C ]; then e2e_keys C-c; else kill -TERM "$(pid_of_program)"; fi
  check "$way while browsing: ended" e2e_wait_done
  check_eq "$way while browsing: status" "$E2E_STATUS" $([ $way = Ctrl+C ] && echo 130 || echo 143)
  check_eq "$way while browsing: legend one row up" "$(e2e_row 24)" \
    "      [F10] - Save * [ESC] - No Save * [ENTER] - Change * [ARROWS] - Move"
  check "$way while browsing: form one row up" grep -qF '│ Path to Tornado User List' <(e2e_row 1)
  check "$way while browsing: prompt below the form" prompt_on_row 25
  check "$way while browsing: terminal given back" terminal_given_back
done

# --- Alt+key is no Esc: in an entry it neither erases it nor ends it;
# while browsing it neither leaves nor saves.
setup_dat_before=$(sha1sum <"$demo/setup.dat")
e2e_run "cd '$demo' && '$mervo' SETUP"
e2e_wait_for "Path to Tornado User List" >/dev/null
e2e_keys Enter
e2e_text "kept"
e2e_keys M-x M-s
e2e_text "!"
e2e_keys Enter
check "Alt+X and Alt+S in an entry: entry kept" e2e_wait_for "│ kept! "
e2e_keys M-s M-Escape M-Enter
e2e_keys Down
check "Alt+S while browsing: still in the editor" e2e_wait_for "(SysOp OR ordinary User)"
check "Alt+S while browsing: the edit still there" e2e_has_text "│ kept! "
check_eq "Alt+S while browsing: nothing saved" "$(sha1sum <"$demo/setup.dat")" "$setup_dat_before"
e2e_keys Escape
check "Alt+S: editor left with Esc" e2e_wait_done
check_eq "Alt+S: exit status" "$E2E_STATUS" 0

# --- A paste ending an editor (a capital D in the list pane is F10): the
# rest of it never reaches the shell.
leaked=$E2E_TMP/leaked
e2e_run "cd '$demo' && '$mervo' SETTRS"
e2e_wait_for 'Setup `Top 10 Callers` Script' >/dev/null
e2e_tmux set-buffer -b paste -- "Dtouch $leaked"$'\r'
e2e_tmux paste-buffer -b paste -d -t e2e
check "paste with D: editor ended" e2e_wait_done
check_eq "paste with D: exit status" "$E2E_STATUS" 0
e2e_text "echo after-the-paste"
e2e_keys Enter
e2e_wait_for "after-the-paste" >/dev/null
e2e_wait_for '$ ' >/dev/null
check "paste with D: the rest never ran in the shell" test ! -e "$leaked"

# --- The cursor shows only while an entry is typed.
e2e_run "cd '$demo' && '$mervo' SETUP"
check "editor drawn" e2e_wait_for "Path to Tornado User List"
check "cursor hidden in the form" test "$(e2e_pane cursor_flag)" = 0
cursor_is() { [ "$(e2e_pane cursor_flag)" = "$1" ]; }
e2e_keys Enter
check "cursor shown in the entry" e2e_until cursor_is 1
e2e_text "elsewhere"
check "entry echoed" e2e_wait_for "elsewhere"
check "cursor still shown while typing" cursor_is 1
e2e_keys Enter
check "entry taken" e2e_wait_for "│ elsewhere "
check "cursor hidden again" e2e_until cursor_is 0
e2e_keys Escape
check "editor left after the entry" e2e_wait_done

# --- A crash still gives the terminal back.
e2e_run "'$probe' abort"
check "abort ended the probe" e2e_wait_done
check_eq "exit status of the abort" "$E2E_STATUS" 134
check "terminal given back after a crash" terminal_given_back
# The shell's own note of the crash may come first, below the picture too.
check_eq "picture kept after a crash" "$(e2e_row 1)" "about to abort"
check "prompt below the picture after a crash" eval 'prompt_on_row 2 || { [ -n "$(e2e_row 2)" ] && prompt_on_row 3; }'

# --- A terminal that goes away ends the program, even with SIGHUP ignored.
for hup in default ignored; do
  e2e_start
  e2e_text "cd '$demo'; "
  [ $hup = ignored ] && e2e_text "trap '' HUP; "
  # LeakSanitizer's exit-time scan stops every thread with ptrace; a second
  # SIGHUP (the dying shell passes one on) landing in that scan leaves it
  # spinning for ever on a busy machine. The sanitizer build has nothing to
  # find here that the unit tests do not cover, so the scan is off for it.
  e2e_text 'export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"; '
  run_with_pid "'$mervo' SETUP"
  e2e_wait_for "Path to Tornado User List" >/dev/null
  pid=$(pid_of_program)
  e2e_tmux kill-server
  check "program ended with its terminal (SIGHUP $hup)" e2e_until gone "$pid"
  gone "$pid" || kill -9 "$pid"
done

# --- Keys read the same under every terminal type, whatever terminfo lacks.
keys=(Up Down Left Right Home End IC DC F10 C-Left C-Right C-End BSpace C-h Enter C-m C-j Tab C-c Escape
  M-s M-X M-Enter M-Up M-Escape)
wanted="00 48|00 50|00 4b|00 4d|00 47|00 4f|00 52|00 53|00 44|00 73|00 74|00 75|08|08|0d|0d|0d|09|03|1b"
wanted+="|00 ff|00 ff|00 ff|00 ff|00 ff"
wanted+="|82|b0|61|00 73|00 74|00 75|00 47|00 4f|00 48|62|65|00 3b|63|1b|64|71"
for term in tmux-256color screen-256color xterm-256color linux screen; do
  check "server under $term" e2e_start "$term" || continue
  log=$E2E_TMP/keys.$term
  e2e_run "'$probe' keys $log"
  e2e_wait_for "keys: q ends" >/dev/null
  n=0
  next() { n=$((n + 1)); e2e_wait_for "key $n:" >/dev/null; }
  for key in "${keys[@]}"; do e2e_keys "$key"; next; done
  e2e_text "é"; next                           # typed in its code page form
  e2e_text "░"; next
  e2e_text "€"; e2e_text "a"; next             # refused with the bell
  e2e_bytes 1b 4f 64; next                     # rxvt Ctrl+Left
  e2e_bytes 1b 4f 63; next                     # rxvt Ctrl+Right
  e2e_bytes 1b 5b 38 5e; next                  # rxvt Ctrl+End
  e2e_bytes 1b 5b 31 7e; next                  # Home, VT220 style
  e2e_bytes 1b 5b 34 7e; next                  # End
  e2e_bytes 1b 5b 31 3b 32 41; next            # Shift+Up acts as Up
  e2e_bytes 1b 5b 33 3b 35 7e 62; next         # Ctrl+Del: of no use, dropped whole
  e2e_bytes 1b 5b 31 35 3b 32 7e 65; next      # Shift+F5 likewise; e
  e2e_bytes 1b 5b 5b 41; next                  # Linux console F1
  e2e_bytes 1b 5b 3c 30 3b 31 3b 31 4d 63; next   # a mouse report, dropped; c
  e2e_keys Escape; next
  e2e_bytes 1b 5b 39 39 39 7a 64; next         # junk CSI dropped; d
  e2e_text q
  check "keys probe ended under $term" e2e_wait_done
  check_eq "keys under $term" "$(paste -sd'|' "$log")" "$wanted"
  check "terminal given back under $term" terminal_given_back
done

# --- A locale that is not UTF-8: plain stand-ins and the terminal's line set.
e2e_start
e2e_run "cd '$demo' && LC_ALL=C '$mervo' DO"
check "list run in the C locale" e2e_wait_done
# tmux keeps line-set characters as their VT100 letters, marked by SO and SI.
check "logo edges in the line set" grep -qF $'\e[97m\x0elqqqk\x0f' <(e2e_colours | sed -n 7p)
check "nothing but ASCII shown" test -z "$(e2e_screen | LC_ALL=C grep '[^ -~]')"
e2e_run "cd '$empty' && LC_ALL=C '$mervo'"
check "usage in the C locale" e2e_wait_done
check "diamond from the line set" grep -qF $'\x0e`\x0f' <(e2e_colours | sed -n 10p)
# There a byte beyond ASCII is a meta key (Meta+s sends 0xf3).
e2e_run "LC_ALL=C '$probe' keys $E2E_TMP/keys.meta"
e2e_wait_for "keys: q ends" >/dev/null
e2e_bytes f3
e2e_wait_for "key 1:" >/dev/null
e2e_text q
check "meta byte probe ended" e2e_wait_done
check_eq "a meta byte is the Alt key" "$(paste -sd'|' "$E2E_TMP/keys.meta")" "00 ff|71"

# --- A terminal type without a terminfo entry: the words name it and the
# way out, not a missing terminal. (A curses start that fails keeps what it
# had allocated for good: the sanitizer build's leak scan is off here.)
no_leak_scan='ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"'
e2e_run "cd '$demo' && $no_leak_scan TERM=nonexistent '$mervo' SETUP 2>$E2E_TMP/err.term"
check "unknown TERM: editor refused" e2e_wait_done
check_eq "unknown TERM: exit status" "$E2E_STATUS" 1
check "unknown TERM: named" grep -qF "the terminal type TERM=nonexistent is unknown here (no terminfo entry" "$E2E_TMP/err.term"
check "unknown TERM: the way out" grep -qF "TERM=xterm-256color" "$E2E_TMP/err.term"
check "unknown TERM: no word of a missing terminal" test -z "$(grep -F "none is attached" "$E2E_TMP/err.term")"
e2e_run "cd '$demo' && $no_leak_scan TERM=nonexistent '$mervo' DO 2>$E2E_TMP/err.term"
check "unknown TERM: list run ended" e2e_wait_done
check_eq "unknown TERM: list run exit status" "$E2E_STATUS" 0
check "unknown TERM: the list run says why no screen" grep -qF "TERM=nonexistent is unknown here" "$E2E_TMP/err.term"

# --- Without a terminal curses is never started: plain text only.
(cd "$empty" && TERM=xterm-256color "$mervo" </dev/null >"$E2E_TMP/out" 2>&1)
check_eq "usage without a terminal: status" "$?" 0
check "usage without a terminal: text on stdout" grep -qF "Empty Command Line or Wrong Parameters" "$E2E_TMP/out"
check "usage without a terminal: no control sequence" test -z "$(tr -d '\n\r' <"$E2E_TMP/out" | LC_ALL=C tr -d '\040-\176\200-\377')"

e2e_finish
