#include "web/page_lists.h"

#include <algorithm>

#include "web/history_panels.h"
#include "web/html_text.h"
#include "web/movement_mark.h"
#include "web/page_faces.h"

namespace mervo {

namespace {

// A period key as it may stand in an id and a selector: the history's keys
// are plain words already, so this only guards the markup.
std::string idOf(const std::string& key) {
  std::string id;
  for (char c : key) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) id += c;
  }
  return id.empty() ? "period" : id;
}

// The bar's length in tenths of a percent of the list's largest value.
std::string barWidth(std::int64_t value, std::int64_t largest) {
  if (value <= 0 || largest <= 0) return "0";
  // In floating point: a figure from the history may be too large to be
  // multiplied as a whole number.
  const auto tenths = static_cast<std::int64_t>(static_cast<double>(std::min(value, largest)) * 1000.0 /
                                                static_cast<double>(largest));
  return tenthsText(tenths);
}

struct ListView {
  const TopListFacts& face;
  const std::vector<ShownEntry>& entries;
  bool marks;         // a column for the movement
  std::string scope;  // the period's words for a screen reader; "" for all time alone
  std::string id;
};

void entryRow(std::string& out, std::size_t rank, const ShownEntry& entry, const ListView& view,
              std::int64_t largest, const CodePage& codePage) {
  const bool empty = entry.figures.empty();
  out += empty ? "<tr class=\"empty\">" : "<tr>";
  out += "<td class=\"rank\">" + std::to_string(rank) + "</td>";
  if (view.marks) {
    out += "<td class=\"mv\">";
    if (!empty && entry.movement) out += movementMarkHtml(*entry.movement, entry.places);
    out += "</td>";
  }
  // The bar is the cell's background, as long as the value is large.
  out += "<td class=\"name\" style=\"--w:" + barWidth(empty ? 0 : entry.figures[0], largest) + "%\">";
  out += escapeHtml(codePage.toUtf8(entry.name));
  out += "</td>";
  const std::size_t columns = hasSecondary(view.face.key) ? 2 : 1;
  for (std::size_t i = 0; i < columns; ++i) {
    out += "<td class=\"num\">";
    if (i < entry.figures.size()) out += groupedNumber(entry.figures[i]);
    out += "</td>";
  }
  out += "</tr>\n";
}

void listSection(std::string& out, const ListView& view, const CodePage& codePage) {
  out += "<section class=\"list ";
  out += view.face.stem;
  out += "\" id=\"" + view.id + "\">\n<h2>";
  out += view.face.pageHeading;
  if (!view.scope.empty()) out += "<span class=\"sr\">, " + view.scope + "</span>";
  out += "</h2>\n";
  if (view.entries.empty()) {
    out += "<p class=\"none\">No entries yet.</p>\n</section>\n";
    return;
  }
  std::int64_t largest = 0;
  for (const ShownEntry& entry : view.entries) {
    if (!entry.figures.empty()) largest = std::max(largest, entry.figures[0]);
  }
  out += "<table>\n<thead><tr><th scope=\"col\">#</th>";
  if (view.marks) out += "<th scope=\"col\" class=\"mv\"><span class=\"sr\">Since the last run</span></th>";
  out += "<th scope=\"col\">Name</th><th scope=\"col\" class=\"num\">";
  out += view.face.primaryColumn;
  out += "</th>";
  if (hasSecondary(view.face.key))
    out += "<th scope=\"col\" class=\"num\">" + std::string(view.face.secondaryColumn) + "</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (std::size_t i = 0; i < view.entries.size(); ++i)
    entryRow(out, i + 1, view.entries[i], view, largest, codePage);
  out += "</tbody>\n</table>\n</section>\n";
}

// The seven lists of one period. All time keeps the lists' own ids (the
// page's anchors); the others are told apart by the period.
void periodLists(std::string& out, const ShownPeriod& period, const ListsMarkup& markup, bool switched,
                 const CodePage& codePage) {
  const std::string key = idOf(period.key);
  const bool allTime = period.key == "all";
  out +=
      switched ? "<div class=\"lists\" id=\"period-" + key + "\">\n" : std::string("<div class=\"lists\">\n");
  out += periodEdgesHtml(period, markup.now);
  const std::string scope = switched ? escapeHtml(periodLabel(period.key)) : std::string();
  for (std::size_t i = 0; i < kTopLists.size(); ++i) {
    const TopListFacts& face = kTopLists[i];
    const std::string id = allTime ? std::string(face.stem) : key + "-" + std::string(face.stem);
    listSection(out, ListView{face, period.lists[i], markup.marks, scope, id}, codePage);
  }
  out += "</div>\n";
}

// A radio button per period, its label in the switch, and a rule per period
// that shows its lists and marks its label: the switch needs no script.
void periodSwitch(std::string& out, const std::vector<ShownPeriod>& periods, const ListsMarkup& markup,
                  const CodePage& codePage) {
  out += "<div class=\"periods\">\n";
  for (std::size_t i = 0; i < periods.size(); ++i) {
    const std::string key = idOf(periods[i].key);
    out +=
        "<input type=\"radio\" name=\"period\" id=\"show-" + key + "\"" + (i == 0 ? " checked" : "") + ">\n";
  }
  out += "<div class=\"switch\"><span class=\"sr\">Lists of:</span>\n";
  for (const ShownPeriod& period : periods) {
    out +=
        "<label for=\"show-" + idOf(period.key) + "\">" + escapeHtml(periodLabel(period.key)) + "</label>\n";
  }
  out += "</div>\n";
  for (const ShownPeriod& period : periods) periodLists(out, period, markup, true, codePage);
  out += "</div>\n";
}

}  // namespace

std::string periodListsHtml(const std::vector<ShownPeriod>& periods, const ListsMarkup& markup,
                            const CodePage& codePage) {
  std::string out;
  if (periods.size() > 1) {
    periodSwitch(out, periods, markup, codePage);
  } else {
    periodLists(out, periods.front(), markup, false, codePage);
  }
  return out;
}

std::string periodSwitchStyle(const std::vector<ShownPeriod>& periods) {
  if (periods.size() < 2) return {};
  std::string shown, marked, focused;
  for (const ShownPeriod& period : periods) {
    const std::string key = idOf(period.key);
    const std::string input = "#show-" + key;
    const char* comma = shown.empty() ? "" : ",";
    shown.append(comma).append(input).append(":checked~#period-").append(key);
    marked.append(comma).append(input).append(":checked~.switch [for=show-").append(key).append("]");
    focused.append(comma).append(input).append(":focus-visible~.switch [for=show-").append(key).append("]");
  }
  return shown + "{display:grid}\n" + marked +
         "{background:var(--box);color:var(--yl);border-color:var(--hi)}\n" + focused +
         "{outline:2px solid var(--yl);outline-offset:2px}\n";
}

}  // namespace mervo
