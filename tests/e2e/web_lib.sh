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
#   findings_of DOM           the lines the checking script wrote, unescaped

web_start() {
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

# What the DOM dump holds of the findings (text is escaped there).
findings_of() {
  sed -n '/<pre id="findings">/,/<\/pre>/p' "$1" | sed -e '1d' -e '$d' |
    sed -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e 's/&nbsp;/\xc2\xa0/g' -e 's/&amp;/\&/g'
}
