#!/usr/bin/env bash
# The web page of a board with a history in a real browser: web_sample
# writes the page and its JSON copy from a made-up history (three periods,
# every kind of movement, hostile names, a month of calls that began inside
# it with a gap between runs, who has gone quiet, the records), and
# headless Chromium renders it at 375 and 1280 pixels wide. The switch
# works with no script, each period shows the very entries of the JSON copy
# with the words of their movement and its edges, the chart has its bars
# (pale where estimated, none before the history) and labelled axes inside
# its box, the active callers, the records and the quiet callers are those
# of the JSON copy, and nothing reaches past the window in any period. The
# page, what was found and the screenshots (all time and the month) stay in
# <build>/e2e-artefacts/web_history/ for a look.
set -u
build=$2
. "$(dirname "$0")/web_lib.sh"
web_start web_history
web_browser

"$build/tools/web_sample" "$root" || { echo "FAIL: web_sample"; exit 1; }
page=$root/history.html
json=$root/history.json
cp "$page" "$json" "$artefacts/"
grep -qi '<script\|<link\|src=\|url(\|@import\|http' "$page" && fail "the page fetches or runs something"
if command -v tidy >/dev/null; then
  tidy -q -e "$page" >"$artefacts/tidy.txt" 2>&1 || fail "tidy: $(cat "$artefacts/tidy.txt")"
fi
jq -e . "$json" >/dev/null || fail "the JSON does not parse"
[ "$(jq .version "$json")" = 2 ] || fail "the JSON's version is $(jq .version "$json")"
json_times "$json" >"$root/times"
grep -v ' ok$' "$root/times" | while read -r line; do echo "FAIL: the JSON's $line"; done
grep -qv ' ok$' "$root/times" && failures=$((failures + 1))
[ "$(grep -c ' ok$' "$root/times")" -gt 40 ] || fail "the JSON has only $(wc -l <"$root/times") times"

# --- What each period must show, from the JSON copy:
# "period|list|name|figures...|movement words", an empty row unmarked.
jq -r '.periods[] as $p | $p.lists[] as $l | $l.entries[] |
  [$p.key, $l.key, .name] + (.figures | map(tostring)) + [range(($l.columns | length) - (.figures | length)) | ""] +
  [if (.figures | length) == 0 then ""
   elif (.movement == "up" or .movement == "down") and .places > 0 then "\(.movement) \(.places)"
   else .movement end] | join("|")' "$json" >"$root/expected"
[ -s "$root/expected" ] || fail "no entries in the JSON"
periods=$(jq -r '[.periods[].key] | join(" ")' "$json")
days=$(jq '.callsPerDay | length' "$json")
# The panels a history adds, as the checking script reads them off the page.
jq -r '(.statistics.activeUsers | to_entries[] | "active|Last \(.key) days|\(.value)"),
  (.periods[] | select(.start != null) | "edges|\(.key)|\(.start)|\(.since)"),
  (.callsPerDay[] | "bar|" + (if .calls == null then "before|\(.date): before the history began"
     else (if .estimated then "est|\(.date): about " else "|\(.date): " end) +
       "\(.calls) call" + (if .calls == 1 then "" else "s" end) +
       (if .estimated then " (spread over a gap between runs)" else "" end) end)),
  (.records | [["Busiest day", .bestDay, 10], ["Busiest week", .bestWeek, 10], ["Busiest month", .bestMonth, 7],
     ["One caller\u0027s busiest day", .dayHolder, 10]][] | select(.[1] != null) |
     "record|\(.[0])|\(.[1].value)|\(.[1].date[0:.[2]])|\(.[1].name // "")|\(if .[1].setNow then "a new record" else "" end)"),
  (.quiet[] | "quiet|\(.name)|\(.calls)|" + (if .lastSeen == null then "before \(.before)" else .lastSeen[0:10] end) +
     "|\(.daysQuiet)")' "$json" >"$root/expected-panels"
grep -q '^record|.*|a new record$' "$root/expected-panels" && grep -q '^quiet|.*|before ' "$root/expected-panels" &&
  grep -q '^bar|est|' "$root/expected-panels" && grep -q '^bar|before|' "$root/expected-panels" ||
  fail "the sample lacks a record set now, a quiet caller never seen, an estimated day or a day before the history"

checking_script "$root/check.js" <<'JS'
  found.push('scripts ' + doc.scripts.length);
  const labels = [...doc.querySelectorAll('.switch label')];
  found.push('switch ' + labels.map(label => doc.getElementById(label.htmlFor).id.replace('show-', '')).join(' '));
  let tallest = 0;
  for (const label of labels) {
    label.click();
    const radio = doc.getElementById(label.htmlFor);
    const period = radio.id.replace('show-', '');
    found.push('checked ' + period + ' ' + radio.checked);
    const shown = [...doc.querySelectorAll('.lists')].filter(lists => view.getComputedStyle(lists).display !== 'none');
    found.push('shown ' + period + ' ' + shown.map(lists => lists.id).join(' '));
    const marked = labels.filter(other => view.getComputedStyle(other).backgroundColor === view.getComputedStyle(label).backgroundColor);
    found.push('marked ' + period + ' ' + marked.length);
    tallest = Math.max(tallest, doc.documentElement.scrollHeight);
    if (doc.documentElement.scrollWidth > width) found.push('wider ' + period);
    if (doc.documentElement.scrollWidth > view.innerWidth) found.push('wider viewport ' + period);
    for (const el of doc.querySelectorAll('body *')) {
      const box = el.getBoundingClientRect();
      // The chart's parts are held against its box below.
      if (!box.width || el.closest('.sr') || el.matches('.periods>input') || el.closest('svg')) continue;
      if (box.right > width + 0.5 || box.left < -0.5) found.push('outside ' + period + ' ' + el.tagName + ' ' + el.className);
      if (box.width > view.innerWidth + 0.5) found.push('outside ' + period + ' wider than the viewport ' + el.tagName + ' ' + el.className);
      if (el.scrollWidth > el.clientWidth + 1 && view.getComputedStyle(el).display !== 'inline') found.push('overflows ' + period + ' ' + el.tagName + ' ' + el.className);
    }
    for (const section of shown.length ? shown[0].querySelectorAll('section.list') : []) {
      for (const row of section.querySelectorAll('tbody tr')) {
        const cells = [...row.cells].filter(cell => !cell.matches('.rank, .mv')).map(cell => cell.textContent.replace(/,/g, ''));
        const words = row.querySelector('td.mv .sr');
        found.push('entry ' + period + '|' + section.classList[1] + '|' + cells.join('|') + '|' + (words ? words.textContent : ''));
        const mark = row.querySelector('td.mv [aria-hidden="true"]');
        if (words && !(mark && mark.getBoundingClientRect().width > 3)) found.push('unseen mark ' + period + ' ' + section.id);
        if (words && words.getBoundingClientRect().width > 1) found.push('seen words ' + period + ' ' + section.id);
      }
    }
  }
  labels[0].click();
  // The viewport itself: nothing makes the page scroll sideways.
  if (doc.documentElement.scrollWidth > view.innerWidth) found.push('wider viewport ' + doc.documentElement.scrollWidth);
  const numberText = cell => cell.textContent.replace(/,/g, '');
  for (const table of doc.querySelectorAll('#statistics table'))
    if (table.caption.textContent === 'Active callers')
      for (const row of table.rows) found.push('panel active|' + row.cells[0].textContent + '|' + numberText(row.cells[1]));
  for (const lists of doc.querySelectorAll('.lists')) {
    const edges = lists.querySelector('p.since');
    if (edges) found.push('panel edges|' + lists.id.replace('period-', '') + '|' + [...edges.querySelectorAll('time')].map(time => time.dateTime).join('|'));
  }
  for (const rect of doc.querySelectorAll('svg.chart rect'))
    found.push('panel bar|' + (rect.getAttribute('class') || '') + '|' + rect.querySelector('title').textContent.replace(/,/g, ''));
  for (const row of doc.querySelectorAll('#calls table.records tbody tr')) {
    const when = row.cells[2], who = when.querySelector('.who'), mark = when.querySelector('.rec');
    found.push('panel record|' + row.cells[0].textContent + '|' + numberText(row.cells[1]) + '|' + when.querySelector('time').dateTime + '|' +
      (who ? who.textContent : '') + '|' + (mark ? mark.textContent : ''));
    if (mark && view.getComputedStyle(mark).color === view.getComputedStyle(when).color) found.push('unmarked record ' + row.cells[0].textContent);
  }
  for (const row of doc.querySelectorAll('#quiet tbody tr'))
    found.push('panel quiet|' + row.cells[1].textContent + '|' + numberText(row.cells[2]) + '|' + row.cells[3].textContent + '|' + row.cells[4].textContent);
  const pale = doc.querySelector('svg.chart rect.est'), full = doc.querySelector('svg.chart rect:not([class])');
  if (pale && full && view.getComputedStyle(pale).fillOpacity === view.getComputedStyle(full).fillOpacity) found.push('unmarked estimate');
  const svg = doc.querySelector('svg.chart');
  if (svg) {
    const box = svg.getBoundingClientRect();
    found.push('chart bars ' + svg.querySelectorAll('rect').length);
    found.push('chart axes ' + [...svg.querySelectorAll('text.axis')].map(text => text.textContent).join('|'));
    found.push('chart fits ' + (box.left >= -0.5 && box.right <= width + 0.5 && box.height > 100));
    for (const text of svg.querySelectorAll('text')) {
      const b = text.getBoundingClientRect();
      if (b.left < box.left - 0.5 || b.right > box.right + 0.5 || b.top < box.top - 0.5 || b.bottom > box.bottom + 0.5)
        found.push('chart text outside ' + text.textContent + ' ' + [b.left, b.right, b.top, b.bottom, box.left, box.right, box.top, box.bottom].map(Math.round).join(' '));
      if (b.height < 7) found.push('chart text small ' + text.textContent + ' ' + b.height);
    }
  }
  found.push('height ' + Math.ceil(tallest));
JS
# The month chosen before the screenshot is taken.
cat >"$root/month.js" <<'JS'
<script>
window.addEventListener('load', () => {
  document.getElementById('page').contentDocument.querySelector('label[for="show-month"]').click();
});
</script>
JS

for width in 375 1280; do
  findings_at "$page" "$width" "$root/check.js" || continue
  grep -qx 'scripts 0' "$findings" || fail "$width px: the page has $(grep '^scripts' "$findings")"
  grep -qxF "switch $periods" "$findings" || fail "$width px: $(grep '^switch' "$findings") for $periods"
  for period in $periods; do
    grep -qx "checked $period true" "$findings" || fail "$width px: the switch does not choose $period"
    grep -qx "shown $period period-$period" "$findings" ||
      fail "$width px: choosing $period shows $(grep "^shown $period" "$findings")"
    grep -qx "marked $period 1" "$findings" || fail "$width px: $period chosen, $(grep "^marked $period" "$findings") labels marked"
  done
  grep -E '^(wider|outside|overflows|unseen mark|seen words|chart text|unmarked) ' "$findings" |
    while read -r line; do echo "FAIL: $width px: $line"; done
  grep -qE '^(wider|outside|overflows|unseen mark|seen words|chart text|unmarked) ' "$findings" && failures=$((failures + 1))
  diff <(sed -n 's/^panel //p' "$findings") "$root/expected-panels" >"$root/diff" ||
    fail "$width px: the panels differ from the JSON copy: $(cat "$root/diff")"
  diff <(sed -n 's/^entry //p' "$findings") "$root/expected" >"$root/diff" ||
    fail "$width px: the periods differ from the JSON copy: $(cat "$root/diff")"
  grep -qxF "entry all|topcall|<i>&amp;\"Q\"☺</i>|5000|up 2" "$findings" ||
    fail "$width px: the hostile name is not shown as text with its movement"
  grep -qx "chart bars $days" "$findings" || fail "$width px: $(grep '^chart bars' "$findings") for $days days"
  grep -qx 'chart axes Calls|Day (month-day)' "$findings" || fail "$width px: $(grep '^chart axes' "$findings")"
  grep -qx 'chart fits true' "$findings" || fail "$width px: the chart does not fit"

  height=$(sed -n 's/^height //p' "$findings")
  [ "${height:-0}" -gt 8000 ] && height=8000
  for state in all month; do
    script=()
    [ "$state" = month ] && script=("$root/month.js")
    framed "$page" "$width" "${height:-2000}" "${script[@]}" >"$root/shot-$state-$width.html"
    chromium_run "$width" "${height:-2000}" --virtual-time-budget=2000 \
      --screenshot="$artefacts/page-$state-$width.png" "file://$root/shot-$state-$width.html" >/dev/null
    [ -s "$artefacts/page-$state-$width.png" ] || fail "$width px: no screenshot of $state"
  done
done

web_finish "web history"
