#!/usr/bin/env bash
# The web page of the demo board in a real browser: headless Chromium
# renders it at 375 and 1280 pixels wide, in a frame of that width; a
# checking script beside the frame writes what it finds into the DOM, which
# Chromium dumps.
# Every list holds the entries of its list file, every figure of stat.lst
# is there, nothing reaches past the window, and a hostile name is shown as
# text. The page, what was found and the screenshots stay in
# <build>/e2e-artefacts/web_page/ for a look.
set -u
mervo=$1
build=$2
failures=0
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
artefacts=$build/e2e-artefacts/web_page
rm -rf "$artefacts"
mkdir -p "$artefacts"
export LC_ALL=C.UTF-8

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "chromium is not installed (scripts/ensure-packages.sh installs it); skipping" >&2
  exit 77
fi

# --- The demo board, one hostile caller more, and a page asked for.
"$build/tools/make_demo" "$root/d" >/dev/null
hostile='<i>&amp;"Q"'$'\x01''</i>'  # 16 bytes: markup, a reference, quotes, a control byte
{
  printf '\x10%s' "$hostile"
  head -c $((434 - 17)) /dev/zero
  printf '\x88\x13\x00\x00'  # 5000 calls: first in the callers list
  head -c $((624 - 438)) /dev/zero
} >>"$root/d/tornado/users.tor"
mkdir -p "$root/www"
printf '[web]\r\npage = %s\r\ntitle = Pelvane BBS <demo>\r\ncodepage = 437\r\n' "$root/www/top10.html" \
  >"$root/d/mervo.ini"
(cd "$root/d" && "$mervo" DO </dev/null >"$root/out" 2>&1) || fail "DO failed: $(cat "$root/out")"
page=$root/www/top10.html
[ -s "$page" ] || { echo "FAIL: no page written"; exit 1; }
cp "$page" "$artefacts/top10.html"
size=$(wc -c <"$page")
[ "$size" -le 51200 ] || fail "the page is $size bytes"
grep -qi '<script\|<link\|src=\|url(\|@import\|http' "$page" && fail "the page fetches or runs something"
if command -v tidy >/dev/null; then
  tidy -q -e "$page" >"$artefacts/tidy.txt" 2>&1 || fail "tidy: $(cat "$artefacts/tidy.txt")"
fi

# --- What the page must show, from the list files: "list|name|value[|value]".
glyphs=(☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼ ► ◄ ↕ ‼ ¶ § ▬ ↨ ↑ ↓ → ← ∟ ↔ ▲ ▼)
as_shown() {  # code page 437 text as the page shows it, control bytes as their glyphs
  local text
  text=$(iconv -f CP437 -t UTF-8)
  for i in "${!glyphs[@]}"; do text=${text//$(printf "\\x$(printf %02x $((i + 1)))")/${glyphs[$i]}}; done
  printf '%s' "$text"
}
expected=$root/expected
: >"$expected"
for list in topcall topcps topdlf topdlkb toppost topulf topulkb; do
  case $list in topdl* | topul*) size=3 ;; *) size=2 ;; esac
  mapfile -t lines < <(tr -d '\r' <"$root/d/tornado/mervo/$list.lst")
  for ((i = 0; i + size <= ${#lines[@]}; i += size)); do
    entry="$list|$(printf '%s' "${lines[i]}" | as_shown)|${lines[i + 1]}"
    [ "$size" -eq 3 ] && entry+="|${lines[i + 2]}"
    echo "$entry" >>"$expected"
  done
done
mapfile -t stat < <(tr -d '\r' <"$root/d/tornado/mervo/stat.lst")

# --- The page in a frame of the width to test (Chromium's window is never
# narrower than 500 pixels), and a checking script beside it that writes
# what it finds into the DOM.
srcdoc=$(sed -e 's/&/\&amp;/g' -e 's/"/\&quot;/g' "$page")
framed() {  # WIDTH HEIGHT [checking script]
  printf '<!DOCTYPE html><html><head><meta charset="utf-8"><title>frame</title>'
  printf '<style>html,body{margin:0;background:#333}iframe{border:0;display:block}</style></head><body>\n'
  printf '<iframe id="page" width="%s" height="%s" srcdoc="%s"></iframe>\n' "$1" "$2" "$srcdoc"
  [ $# -gt 2 ] && cat "$3"
  printf '</body></html>\n'
}
cat >"$root/check.js" <<'JS'
<script>
window.addEventListener('load', () => {
  const frame = document.getElementById('page');
  const view = frame.contentWindow, doc = frame.contentDocument;
  const found = [];
  const width = doc.documentElement.clientWidth;
  found.push('width ' + view.innerWidth);
  found.push('height ' + Math.ceil(doc.documentElement.scrollHeight));
  found.push('scroll ' + (doc.documentElement.scrollWidth > width ? 'wider' : 'fits'));
  for (const el of doc.querySelectorAll('body *')) {
    const box = el.getBoundingClientRect();
    if (box.width && (box.right > width + 0.5 || box.left < -0.5)) found.push('outside ' + el.tagName + ' ' + el.className);
    if (el.scrollWidth > el.clientWidth + 1 && view.getComputedStyle(el).display !== 'inline') found.push('overflows ' + el.tagName + ' ' + el.className);
  }
  for (const section of doc.querySelectorAll('section.list')) {
    let bars = 0;
    for (const row of section.querySelectorAll('tbody tr')) {
      const cells = [...row.cells].slice(1).map(cell => cell.textContent.replace(/,/g, ''));
      found.push('entry ' + section.id + '|' + cells.join('|'));
      if (parseFloat(view.getComputedStyle(row.cells[1]).backgroundSize) > 0) bars++;
    }
    found.push('bars ' + section.id + ' ' + bars);
  }
  for (const row of doc.querySelectorAll('#statistics tr'))
    found.push('figure ' + row.closest('table').caption.textContent + '|' + row.cells[0].textContent + '|' + row.cells[1].textContent.replace(/,/g, ''));
  found.push('markup ' + doc.querySelectorAll('main i, main b').length);
  found.push('title ' + doc.title);
  const out = document.createElement('pre');
  out.id = 'findings';
  out.textContent = '\n' + found.join('\n') + '\n';
  document.body.append(out);
});
</script>
JS

flags=(--headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
       --disable-sync --hide-scrollbars --disable-dev-shm-usage)
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)  # Chromium's sandbox refuses to start as root
chromium_run() {  # WIDTH HEIGHT ARGS...: a fresh profile each time
  local w=$1 h=$2 profile
  shift 2
  profile=$(mktemp -d "$root/profile.XXXX")
  timeout 90 "$browser" "${flags[@]}" --user-data-dir="$profile" --window-size="$w,$h" "$@" 2>>"$artefacts/chromium.log"
}

# Decode what the DOM dump holds of the findings (text is escaped there).
findings_of() {
  sed -n '/<pre id="findings">/,/<\/pre>/p' "$1" | sed -e '1d' -e '$d' |
    sed -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e 's/&amp;/\&/g'
}

for width in 375 1280; do
  dom=$artefacts/dom-$width.html
  framed "$width" 900 "$root/check.js" >"$root/check-$width.html"
  chromium_run $((width < 500 ? 500 : width)) 900 --dump-dom --virtual-time-budget=5000 \
    "file://$root/check-$width.html" >"$dom"
  findings=$artefacts/findings-$width.txt
  findings_of "$dom" >"$findings"
  if ! grep -q '^width ' "$findings"; then
    fail "$width px: chromium gave no findings (see $artefacts/chromium.log)"
    continue
  fi
  grep -qx "width $width" "$findings" || fail "$width px: the window is $(grep '^width' "$findings")"
  grep -qx 'scroll fits' "$findings" || fail "$width px: the page is wider than the window"
  grep -E '^(outside|overflows) ' "$findings" | while read -r line; do echo "FAIL: $width px: $line"; done
  grep -qE '^(outside|overflows) ' "$findings" && failures=$((failures + 1))
  diff <(sed -n 's/^entry //p' "$findings") "$expected" >"$root/diff" ||
    fail "$width px: the lists differ from the list files: $(cat "$root/diff")"
  for list in topcall topcps topdlf topdlkb toppost topulf topulkb; do
    want=$(grep -c "^$list|" "$expected")
    grep -qx "bars $list $want" "$findings" || fail "$width px: $list has $(grep "^bars $list" "$findings") for $want entries"
  done
  labels=("Totals|Users" "Totals|Calls" "Totals|Files UpLoaded" "Totals|Files DownLoaded" "Totals|KBytes UpLoaded"
          "Totals|KBytes DownLoaded" "Average per user|Calls" "Average per user|Files UpLoaded"
          "Average per user|Files DownLoaded" "Average per user|KBytes UpLoaded"
          "Average per user|KBytes DownLoaded" "Average per user|Access Level" "" "Average per user|Messages Posted"
          "Average per user|Average Cps")
  for i in "${!labels[@]}"; do
    [ -n "${labels[$i]}" ] || continue
    grep -qxF "figure ${labels[$i]}|${stat[$i]}" "$findings" || fail "$width px: no figure ${labels[$i]} = ${stat[$i]}"
  done
  grep -qx 'markup 0' "$findings" || fail "$width px: a name became markup"
  grep -qxF "entry topcall|<i>&amp;\"Q\"☺</i>|5000" "$findings" || fail "$width px: the hostile name is not shown as text"
  grep -qxF 'title Pelvane BBS <demo>' "$findings" || fail "$width px: $(grep '^title' "$findings")"

  height=$(sed -n 's/^height //p' "$findings")
  [ "${height:-0}" -gt 8000 ] && height=8000
  framed "$width" "${height:-2000}" >"$root/shot-$width.html"
  chromium_run $((width < 500 ? 500 : width)) "${height:-2000}" --screenshot="$artefacts/page-$width.png" \
    "file://$root/shot-$width.html" >/dev/null
  [ -s "$artefacts/page-$width.png" ] || fail "$width px: no screenshot"
done

echo "web page: artefacts in $artefacts"
[ "$failures" -eq 0 ] && echo "web page: all checks passed" || echo "web page: $failures failures"
[ "$failures" -eq 0 ]
