# Helpers for the tests that look at a web page in headless Chromium.
#
#   web_start NAME            a scratch directory $root (gone at exit), an
#                             empty <build>/e2e-artefacts/NAME as $artefacts
#                             ($build must be set), $failures and fail
#   web_browser               sets $browser, or exits 77 when there is none
#   framed FILE W H [SCRIPT]  a page holding FILE in a frame W by H pixels
#                             (Chromium's window is never narrower than 500),
#                             and a checking script beside the frame
#   chromium_run W H ARGS...  Chromium on a fresh profile, window W by H
#   checking_script FILE      writes to FILE a checking script whose body,
#                             read from stdin, runs once the page has loaded
#                             with the frame's window as view, its document
#                             as doc and its width as width; what it pushes
#                             onto found (after "width W") goes into the DOM
#   findings_at PAGE W SCRIPT PAGE in a frame W wide (900 high) beside the
#                             checking script SCRIPT: sets $findings to the
#                             file of what it found; a failure when the window
#                             is not W wide, and returns 1 when Chromium gave
#                             nothing
#   findings_of DOM           the lines the checking script wrote, unescaped
#   json_times FILE           every time of the JSON copy FILE as "name ok" or
#                             "name differs", where "nameEpoch" beside it
#                             is not the instant the RFC 3339 text names
#   web_finish NAME           the tally, and the status of the test

. "$(dirname "${BASH_SOURCE[0]}")/faked_clock.sh"
web_start() {
  # The page and its profile are made with the usual bits whatever the umask.
  umask 022
  failures=0
  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  artefacts=$build/e2e-artefacts/$1
  rm -rf "$artefacts"
  mkdir -p "$artefacts"
  export LC_ALL=C.UTF-8
}

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

web_browser() {
  browser=$(command -v chromium || command -v chromium-browser || true)
  if [ -z "$browser" ]; then
    echo "chromium is not installed (scripts/ensure-packages.sh installs it); skipping" >&2
    exit 77
  fi
}

framed() {
  local srcdoc
  srcdoc=$(sed -e 's/&/\&amp;/g' -e 's/"/\&quot;/g' "$1")
  printf '<!DOCTYPE html><html><head><meta charset="utf-8"><title>frame</title>'
  printf '<style>html,body{margin:0;background:#333}iframe{border:0;display:block}</style></head><body>\n'
  printf '<iframe id="page" width="%s" height="%s" srcdoc="%s"></iframe>\n' "$2" "$3" "$srcdoc"
  [ $# -gt 3 ] && cat "$4"
  printf '</body></html>\n'
}

web_flags=(--headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
           --disable-sync --hide-scrollbars --disable-dev-shm-usage)
[ "$(id -u)" -eq 0 ] && web_flags+=(--no-sandbox)  # Chromium's sandbox refuses to start as root

chromium_run() {
  local w=$1 h=$2 profile
  shift 2
  profile=$(mktemp -d "$root/profile.XXXX")
  timeout 90 "$browser" "${web_flags[@]}" --user-data-dir="$profile" --window-size="$((w < 500 ? 500 : w)),$h" "$@" \
    2>>"$artefacts/chromium.log"
}

checking_script() {
  {
    cat <<'JS'
<script>
window.addEventListener('load', () => {
  const frame = document.getElementById('page');
  const view = frame.contentWindow, doc = frame.contentDocument;
  const found = [];
  const width = doc.documentElement.clientWidth;
  found.push('width ' + view.innerWidth);
JS
    cat
    cat <<'JS'
  const out = document.createElement('pre');
  out.id = 'findings';
  out.textContent = '\n' + found.join('\n') + '\n';
  document.body.append(out);
});
</script>
JS
  } >"$1"
}

findings_at() {
  local page=$1 width=$2 dom=$artefacts/dom-$2.html
  framed "$page" "$width" 900 "$3" >"$root/check-$width.html"
  chromium_run "$width" 900 --dump-dom --virtual-time-budget=5000 "file://$root/check-$width.html" >"$dom"
  findings=$artefacts/findings-$width.txt
  findings_of "$dom" >"$findings"
  if ! grep -q '^width ' "$findings"; then
    fail "$width px: chromium gave no findings (see $artefacts/chromium.log)"
    return 1
  fi
  grep -qx "width $width" "$findings" || fail "$width px: the window is $(grep '^width' "$findings")"
}

# What the DOM dump holds of the findings (text is escaped there).
findings_of() {
  sed -n '/<pre id="findings">/,/<\/pre>/p' "$1" | sed -e '1d' -e '$d' |
    sed -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e 's/&nbsp;/\xc2\xa0/g' -e 's/&amp;/\&/g'
}

# jq 1.6 reads a time with "Z" as local time put back by the zone's usual
# offset, an hour off while the zone keeps summer time (Pacific/Chatham in
# January): it reads in UTC, whatever TZ the test runs in.
json_times() {
  TZ=UTC jq -r 'def instant: (.[0:19] + "Z" | fromdateiso8601) -
      ((.[20:22] | tonumber) * 3600 + (.[23:25] | tonumber) * 60) * (if .[19:20] == "-" then -1 else 1 end);
    .. | objects | . as $o | keys[] | select(endswith("Epoch")) | .[0:-5] as $n |
    "\($n) " + (if ($o[$n] == null) and ($o[$n + "Epoch"] == null) then "ok"
      elif ($o[$n] | type) == "string" and ($o[$n] | length) == 25 and ($o[$n] | instant) == $o[$n + "Epoch"] then "ok"
      else "differs: \($o[$n]) \($o[$n + "Epoch"])" end)' "$1"
}

web_finish() {
  echo "$1: artefacts in $artefacts"
  [ "$failures" -eq 0 ] && echo "$1: all checks passed" || echo "$1: $failures failures"
  [ "$failures" -eq 0 ]
}
