#!/usr/bin/env bash
# A BBS directory copied from DOS, all names in upper case, on the real
# disk: each mode runs on it without a rename, writes the same bytes as on
# a lower-case directory and leaves exactly one entry per name; a second
# spelling of a list file makes the run change nothing. The web page, in
# the web's tree, is named exactly as mervo.ini writes it; a week's lists
# stand beside the all-time ones, as short upper-case names.
mervo=$1
build=$2
source "$(dirname "$0")/lib.sh"

ref=$E2E_TMP/ref
up=$E2E_TMP/up
upper() { printf '%s' "$1" | tr a-z A-Z; }
entries() { (cd "$1" && LC_ALL=C ls -A | tr '\n' ' '); }
lists="users.lst stat.lst topcall.lst topcps.lst topdlf.lst topdlkb.lst toppost.lst topulf.lst topulkb.lst"
settings="topcall.dat topcps.dat topdlf.dat topdlkb.dat toppost.dat topulf.dat topulkb.dat"

"$build/tools/make_demo" "$ref" >/dev/null
(cd "$ref" && "$mervo" DO </dev/null >/dev/null 2>&1) || { echo "the lower-case run failed" >&2; exit 1; }

# The same demo as DOS names it: every entry upper-cased, and line 1 of
# SETUP.DAT still saying "tornado".
"$build/tools/make_demo" "$up" >/dev/null
for f in setup.dat $settings; do mv "$up/$f" "$up/$(upper "$f")"; done
mv "$up/tornado" "$up/TORNADO"
mv "$up/TORNADO/users.tor" "$up/TORNADO/USERS.TOR"
mv "$up/TORNADO/mervo" "$up/TORNADO/MERVO"
printf 'last run\r\n' >"$up/TORNADO/MERVO/TOPCALL.LST"
start_entries="SETUP.DAT TOPCALL.DAT TOPCPS.DAT TOPDLF.DAT TOPDLKB.DAT TOPPOST.DAT TOPULF.DAT TOPULKB.DAT TORNADO "
mervo_entries="STAT.LST TOPCALL.LST TOPCPS.LST TOPDLF.LST TOPDLKB.LST TOPPOST.LST TOPULF.LST TOPULKB.LST USERS.LST "

e2e_start

# --- DO: the lists, in upper case, with the bytes of the lower-case run.
e2e_run "cd '$up' && '$mervo' DO"
check "list run ended" e2e_wait_done
check_eq "DO exit status" "$E2E_STATUS" 0
check_eq "one entry per list" "$(entries "$up/TORNADO/MERVO")" "$mervo_entries"
check_eq "the Tornado directory unchanged" "$(entries "$up/TORNADO")" "MERVO USERS.TOR "
for f in $lists; do
  check "$f as on lower case" cmp -s "$ref/tornado/mervo/$f" "$up/TORNADO/MERVO/$(upper "$f")"
done

# --- SETUP: the path shown as stored; F10 rewrites SETUP.DAT in place.
e2e_run "cd '$up' && '$mervo' SETUP"
check "setup form drawn" e2e_wait_for 'Path to Tornado User List'
check "path shown as stored" e2e_has_text '│ tornado '
e2e_keys F10
check "setup editor ended" e2e_wait_done
check_eq "SETUP exit status" "$E2E_STATUS" 0
check "SETUP.DAT rewritten with the same bytes" cmp -s "$ref/setup.dat" "$up/SETUP.DAT"

# --- SETTRS: F10 rewrites the seven files under their own names.
e2e_run "cd '$up' && '$mervo' SETTRS"
check "script editor drawn" e2e_wait_for 'Setup `Top 10 Callers` Script'
e2e_keys F10
check "script editor ended" e2e_wait_done
check_eq "SETTRS exit status" "$E2E_STATUS" 0
for f in $settings; do check "$f rewritten with the same bytes" cmp -s "$ref/$f" "$up/$(upper "$f")"; done
check_eq "one entry per name in the start directory" "$(entries "$up")" "$start_entries"

# --- A stale lower-case list beside the upper-case one: nothing written.
printf 'stale\r\n' >"$up/TORNADO/MERVO/topcall.lst"
before=$(cd "$up" && find . -type f -exec md5sum {} + | sort)
(cd "$up" && "$mervo" DO </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err")
check_eq "two spellings: exit status" "$?" 1
check "two spellings: error 75" grep -qF 'Error # 75 in line # 333' "$E2E_TMP/err"
check_eq "two spellings: nothing changed" "$(cd "$up" && find . -type f -exec md5sum {} + | sort)" "$before"
check_eq "two spellings: no temporary file" "$(entries "$up/TORNADO/MERVO")" "${mervo_entries}topcall.lst "

# --- The web page lives where case matters: its path is used as written,
# beside an unrelated page of another spelling, while MERVO.INI itself is
# found in any case. A mervo.ini with CR-only line ends is read line by line.
rm "$up/TORNADO/MERVO/topcall.lst"
mkdir "$E2E_TMP/www"
printf 'another page\n' >"$E2E_TMP/www/Top10.html"
printf '[WEB]\rPage = %s\rTitle = Upper Case BBS\r' "$E2E_TMP/www/top10.html" >"$up/MERVO.INI"
(cd "$up" && "$mervo" DO </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err")
check_eq "page as written: exit status" "$?" 0
check "page as written: written" grep -qF '<h1>Upper Case BBS</h1>' "$E2E_TMP/www/top10.html"
check_eq "page as written: the other spelling untouched" "$(cat "$E2E_TMP/www/Top10.html")" "another page"
check_eq "page as written: two entries" "$(entries "$E2E_TMP/www")" "Top10.html top10.html "

# --- A heading and its setting on one line: refused with its line, nothing written.
printf '[web] page = %s\r' "$E2E_TMP/www/new.html" >"$up/MERVO.INI"
before=$(cd "$up" && find . -type f -exec md5sum {} + | sort)
(cd "$up" && "$mervo" DO </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err")
check_eq "one-line heading: exit status" "$?" 1
check "one-line heading: words name the line" grep -qF 'MERVO.INI line 1: holds more after the [web] heading' \
  "$E2E_TMP/err"
check_eq "one-line heading: nothing changed" "$(cd "$up" && find . -type f -exec md5sum {} + | sort)" "$before"
check_eq "one-line heading: no page" "$(entries "$E2E_TMP/www")" "Top10.html top10.html "

# --- A history of the week: its seven lists stand beside the all-time ones
# in MERVO, named as a display script's File To Show can give them
# (TOPCALLW), upper case like the rest, and no folder of their own. Two
# nights of the same week, the clock faked, so that the second counts what
# every fourth user did since the first.
at() {  # "YYYY-MM-DD HH:MM:SS" COMMAND...: COMMAND with the clock at that UTC time
  TZ=UTC at_time "$@"
}
if [ -r "$E2E_FAKETIME_LIB" ]; then
  printf '[HISTORY]\rPERIODS = WEEK\r' >"$up/MERVO.INI"
  (cd "$up" && at "2027-01-05 23:55:00" "$mervo" DO </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err")
  check_eq "week, Tuesday: exit status" "$?" 0
  # One more call for Tomas Jankauskas, New User, Katya Ivanova and
  # Mindaugas Stankus (records 4, 8, 12 and 16): ties keep record order.
  "$build/tools/make_demo" --add-calls 4 "$up/TORNADO/USERS.TOR"
  (cd "$up" && at "2027-01-06 23:55:00" "$mervo" DO </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err")
  check_eq "week, Wednesday: exit status" "$?" 0
  check_eq "week: the error output" "$(cat "$E2E_TMP/err")" ""
  week_entries="HISTORY.DB TOPQUIET.LST UNSEEN.LST ${mervo_entries% }"
  for stem in TOPCALL TOPCPS TOPDLF TOPDLKB TOPPOST TOPULF TOPULKB; do week_entries+=" ${stem}W.LST"; done
  check_eq "week: the lists beside the all-time ones and the quiet lists, no WEEK folder" "$(entries "$up/TORNADO/MERVO")" \
    "$(tr ' ' '\n' <<<"$week_entries" | LC_ALL=C sort | tr '\n' ' ')"
  check_eq "week: this week's callers in TOPCALLW.LST" "$(od -c "$up/TORNADO/MERVO/TOPCALLW.LST")" \
    "$(printf 'Tomas Jankauskas\r\n1\r\nNew User\r\n1\r\nKatya Ivanova\r\n1\r\nMindaugas Stankus\r\n1\r\n' | od -c)"
else
  echo "SKIP: libfaketime is not installed (scripts/ensure-packages.sh installs it): no week checked"
fi

e2e_finish
