#!/usr/bin/env bash
# The web page under the SysOp's umask on a real terminal: a strict umask's
# page keeps its bits, and the line after the run says that the web
# server's user must be able to read it; a page others may read gets no
# such line, and keeps its bits at the next run under the same umask.
mervo=$1
build=$2
source "$(dirname "$0")/lib.sh"

demo=$E2E_TMP/demo
"$build/tools/make_demo" "$demo" >/dev/null
mkdir -p "$E2E_TMP/www"
page=$E2E_TMP/www/top10.html
printf '[web]\npage = %s\n' "$page" >"$demo/mervo.ini"

e2e_start

e2e_run "cd '$demo' && (umask 077; '$mervo' DO)"
check "the run ended" e2e_wait_done
check_eq "exit status under umask 077" "$E2E_STATUS" 0
check_eq "the page as the umask made it" "$(stat -c %a "$page")" 600
check "the done line names the page" e2e_has_text "the web page written to $page"
check "and says the bits" e2e_has_text "its permission bits are 0600, which other users may not read:"
check "and who must read it" e2e_has_text "user must be able to read it"

chmod 644 "$page"
e2e_run "cd '$demo' && (umask 077; '$mervo' DO)"
check "the second run ended" e2e_wait_done
check_eq "exit status of the second run" "$E2E_STATUS" 0
check_eq "the page keeps the bits it was given" "$(stat -c %a "$page")" 644
check "the done line again" e2e_has_text "the web page written to $page"
check "but nothing about reading it" eval "! e2e_has_text 'which other users may not read'"

e2e_finish
