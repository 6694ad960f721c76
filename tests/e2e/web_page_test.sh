#!/usr/bin/env bash
# The web page of the demo board in a real browser: headless Chromium
# renders it at 375 and 1280 pixels wide, in a frame of that width; a
# checking script beside the frame writes what it finds into the DOM, which
# Chromium dumps.
# Every list holds the entries of its list file, every figure of stat.lst
# is there, nothing reaches past the window, and a hostile name is shown as
# text. The JSON copy holds the same entries and figures, and the entries
# of each period's list files too; a second run with a newcomer on top
# gives every caller its movement, in the JSON copy and on the page. Every
# time in the JSON copy has its instant beside it, and a run at a faked
# time 3:30 behind UTC gives that very time on the page and in
# the copy. The page, what was found and the screenshots stay in
# <build>/e2e-artefacts/web_page/ for a look.
set -u
mervo=$1
build=$2
. "$(dirname "$0")/web_lib.sh"
web_start web_page
web_browser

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
printf '[web]\r\npage = %s\r\ntitle = Pelvane BBS <demo>\r\ncodepage = 437\r\njson = %s\r\n' \
  "$root/www/top10.html" "$root/www/top10.json" >"$root/d/mervo.ini"
printf '[history]\r\nperiods = week, month\r\n' >>"$root/d/mervo.ini"
(cd "$root/d" && "$mervo" DO </dev/null >"$root/out" 2>&1) || fail "DO failed: $(cat "$root/out")"
page=$root/www/top10.html
[ -s "$page" ] || { echo "FAIL: no page written"; exit 1; }
cp "$page" "$artefacts/top10.html"
json=$root/www/top10.json
[ -s "$json" ] || fail "no JSON written"
cp "$json" "$artefacts/top10.json" 2>/dev/null
jq -e . "$json" >/dev/null || fail "the JSON does not parse"
[ "$(jq .version "$json")" = 2 ] || fail "the JSON's version is $(jq .version "$json")"
times_agree() {  # FILE: every time of the JSON copy FILE agrees with its epoch
  json_times "$1" >"$root/times"
  grep -v ' ok$' "$root/times" | while read -r line; do echo "FAIL: $1: $line"; done
  grep -qv ' ok$' "$root/times" && failures=$((failures + 1))
  grep -q '^madeAt ok$' "$root/times" || fail "$1 has no madeAt"
}
times_agree "$json"
# Each period but all time names its start and the run it counts from.
[ "$(jq -r '[.periods[] | "\(.key) \(.start != null) \(.since != null)"] | join(", ")' "$json")" = \
  "all false false, week true true, month true true" ] ||
  fail "the periods' edges: $(jq -c '[.periods[] | [.key, .start, .since]]' "$json")"
for panel in '<section id="quiet">' '<caption>Active callers</caption>' '<section id="calls">'; do
  grep -qF "$panel" "$page" || fail "the page has no $panel"
done
# The periods the JSON copy holds: all time and the two asked for.
periods=$(jq -r '[.periods[].key] | join(" ")' "$json")
[ "$(jq .history "$json") $periods" = "true all week month" ] ||
  fail "the JSON has history $(jq .history "$json") and periods $periods"
size=$(wc -c <"$page")
[ "$size" -le $((51200 * $(wc -w <<<"$periods"))) ] || fail "the page is $size bytes for periods $periods"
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
list_entries() {  # LETTER PREFIX: "PREFIXlist|name|value[|value]" of the seven lists, all-time or a period's
  local list size lines i entry
  for list in topcall topcps topdlf topdlkb toppost topulf topulkb; do
    case $list in topdl* | topul*) size=3 ;; *) size=2 ;; esac
    mapfile -t lines < <(tr -d '\r' <"$root/d/tornado/mervo/$list$1.lst")
    for ((i = 0; i + size <= ${#lines[@]}; i += size)); do
      entry="$2$list|$(printf '%s' "${lines[i]}" | as_shown)|${lines[i + 1]}"
      [ "$size" -eq 3 ] && entry+="|${lines[i + 2]}"
      echo "$entry"
    done
  done
}
expected=$root/expected
list_entries "" "" >"$expected"
: >"$root/expected-periods"
for period in $periods; do
  if [ "$period" = all ]; then
    sed 's/^/all|/' "$expected" >>"$root/expected-periods"
  else
    # A period's lists are the all-time ones' stems and its letter: topcallw.lst.
    list_entries "${period:0:1}" "$period|" >>"$root/expected-periods"
  fi
done
mapfile -t stat < <(tr -d '\r' <"$root/d/tornado/mervo/stat.lst")

# --- The JSON copy holds the very entries (an empty row padded to its
# columns, as in the file) and the figures of stat.lst but the password
# length (its 13th).
jq -r '.periods[] as $p | $p.lists[] as $l | $l.entries[] |
  [$p.key, $l.key, .name] + (.figures | map(tostring)) + [range(($l.columns | length) - (.figures | length)) | ""] |
  join("|")' "$json" >"$root/json-entries"
diff "$root/json-entries" "$root/expected-periods" >"$root/diff" ||
  fail "the JSON's lists differ from the list files: $(cat "$root/diff")"
jq -r '.statistics.totals[], .statistics.averages[]' "$json" >"$root/json-figures"
diff "$root/json-figures" <(printf '%s\n' "${stat[@]:0:12}" "${stat[@]:13}") >"$root/diff" ||
  fail "the JSON's figures differ from stat.lst: $(cat "$root/diff")"

# --- The page in a frame of the width to test, and a checking script
# beside it that writes what it finds into the DOM.
checking_script "$root/check.js" <<'JS'
  found.push('height ' + Math.ceil(doc.documentElement.scrollHeight));
  found.push('scroll ' + (doc.documentElement.scrollWidth > width ? 'wider' : 'fits'));
  found.push('viewport ' + (doc.documentElement.scrollWidth > view.innerWidth ? 'wider' : 'fits'));
  for (const el of doc.querySelectorAll('body *')) {
    // Words for a screen reader are hidden in a box of one pixel, the
    // period switch's buttons under their labels, and the chart's parts are
    // held against the chart's box by the history's test.
    if (el.closest('.sr, svg') || el.matches('.periods>input')) continue;
    const box = el.getBoundingClientRect();
    if (box.width && (box.right > width + 0.5 || box.left < -0.5 || box.width > view.innerWidth + 0.5)) found.push('outside ' + el.tagName + ' ' + el.className);
    if (el.scrollWidth > el.clientWidth + 1 && view.getComputedStyle(el).display !== 'inline') found.push('overflows ' + el.tagName + ' ' + el.className);
  }
  // All time: the lists whose ids are the list files' own.
  for (const section of doc.querySelectorAll('section.list:not([id*="-"])')) {
    let bars = 0;
    for (const row of section.querySelectorAll('tbody tr')) {
      const cells = [...row.cells].filter(cell => !cell.matches('.rank, .mv')).map(cell => cell.textContent.replace(/,/g, ''));
      found.push('entry ' + section.id + '|' + cells.join('|'));
      if (parseFloat(view.getComputedStyle(row.querySelector('td.name')).backgroundSize) > 0) bars++;
    }
    found.push('bars ' + section.id + ' ' + bars);
  }
  for (const row of doc.querySelectorAll('#statistics tr'))
    found.push('figure ' + row.closest('table').caption.textContent + '|' + row.cells[0].textContent + '|' + row.cells[1].textContent.replace(/,/g, ''));
  found.push('markup ' + doc.querySelectorAll('main i, main b').length);
  found.push('title ' + doc.title);
JS

for width in 375 1280; do
  findings_at "$page" "$width" "$root/check.js" || continue
  grep -qx 'scroll fits' "$findings" || fail "$width px: the page is wider than the window"
  grep -qx 'viewport fits' "$findings" || fail "$width px: the page is wider than the viewport"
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
  framed "$page" "$width" "${height:-2000}" >"$root/shot-$width.html"
  chromium_run "$width" "${height:-2000}" --screenshot="$artefacts/page-$width.png" \
    "file://$root/shot-$width.html" >/dev/null
  [ -s "$artefacts/page-$width.png" ] || fail "$width px: no screenshot"
done

# --- A second run with a newcomer on top of every list: the history tells
# each entry's movement, and the JSON copy and the page carry it.
"$build/tools/make_demo" --top-user "Newcomer" "$root/top.rec"
cat "$root/top.rec" >>"$root/d/tornado/users.tor"
(cd "$root/d" && "$mervo" DO </dev/null >"$root/out" 2>&1) || fail "the second DO failed: $(cat "$root/out")"
cp "$page" "$artefacts/top10-second.html"
cp "$json" "$artefacts/top10-second.json"
jq -r '.periods[] | select(.key == "all") | .lists[0].entries[] | "\(.rank) \(.movement) \(.places)"' "$json" \
  >"$root/moves"
printf '1 new 0\n%s\n' "$(for rank in 2 3 4 5 6 7 8 9 10; do echo "$rank down 1"; done)" >"$root/moves-expected"
diff "$root/moves" "$root/moves-expected" >"$root/diff" ||
  fail "the callers' movements after a newcomer: $(cat "$root/diff")"
callers=$(sed -n '/id="topcall">/,/<\/section>/p' "$page")
[ "$(grep -o '<span class="sr">down 1</span>' <<<"$callers" | wc -l)" -eq 9 ] &&
  [ "$(grep -o '<span class="mv new"><span aria-hidden="true">new</span><span class="sr">new</span>' \
    <<<"$callers" | wc -l)" -eq 1 ] || fail "the page's callers do not carry the movements: $callers"

times_agree "$json"

# --- A run at a faked time 3:30 behind UTC (a zone of its own, as St. John's
# in winter, that needs no time zone files): the page keeps its form of the
# time, the JSON copy has RFC 3339 and the instant.
mkdir -p "$root/faked"
"$build/tools/make_demo" "$root/faked/d" >/dev/null
printf '[web]\r\npage = %s\r\njson = %s\r\n' "$root/faked/top10.html" "$root/faked/top10.json" >"$root/faked/d/mervo.ini"
(cd "$root/faked/d" && TZ=NST3:30 faked_clock "2026-12-24 00:10:05" "$mervo" DO </dev/null >"$root/out" 2>&1) ||
  fail "the faked DO failed: $(cat "$root/out")"
[ "$(jq -r '"\(.madeAt) \(.madeAtEpoch) \(.history) \(.firstRun) \(.records) \(.quiet | length)"' "$root/faked/top10.json")" = \
  "2026-12-24T00:10:05-03:30 1798083605 false null null 0" ] ||
  fail "the faked run's JSON: $(jq -c '[.madeAt, .madeAtEpoch, .history, .firstRun, .records, .quiet]' "$root/faked/top10.json")"
grep -qF '<p class="made">Lists of <time datetime="2026-12-24T00:10:05-0330">2026-12-24 00:10:05-0330</time></p>' \
  "$root/faked/top10.html" || fail "the faked run's page: $(grep -o '<p class="made">.*</p>' "$root/faked/top10.html")"
grep -qF 'Gone quiet' "$root/faked/top10.html" && fail "a page without a history has a quiet panel"

web_finish "web page"
