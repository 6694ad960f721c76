#include "web/web_page.h"

#include <algorithm>
#include <vector>

#include "web/html_text.h"
#include "web/web_page_style.h"

namespace mervo {

namespace {

struct Figure {
  const char* label;
  StatFigure figure;
};

// The statistics section's own labels. The average password length stays
// off a public page: it only helps someone guessing passwords.
constexpr Figure kTotals[] = {{"Users", StatFigure::users},
                              {"Calls", StatFigure::calls},
                              {"Files UpLoaded", StatFigure::ulFiles},
                              {"Files DownLoaded", StatFigure::dlFiles},
                              {"KBytes UpLoaded", StatFigure::ulKBytes},
                              {"KBytes DownLoaded", StatFigure::dlKBytes}};
constexpr Figure kAverages[] = {{"Calls", StatFigure::averageCalls},
                                {"Files UpLoaded", StatFigure::averageUlFiles},
                                {"Files DownLoaded", StatFigure::averageDlFiles},
                                {"KBytes UpLoaded", StatFigure::averageUlKBytes},
                                {"KBytes DownLoaded", StatFigure::averageDlKBytes},
                                {"Access Level", StatFigure::averageAccess},
                                {"Messages Posted", StatFigure::averageMessages},
                                {"Average Cps", StatFigure::averageCps}};

std::string titleOf(const WebSettings& settings) {
  if (settings.title.empty()) return "Top 10 lists";
  // mervo.ini may come from a DOS editor as well as a Linux one.
  return isPlainUtf8(settings.title) ? settings.title : settings.codePage.toUtf8(settings.title);
}

std::string shownTime(std::string madeAt) {
  std::replace(madeAt.begin(), madeAt.end(), 'T', ' ');
  return madeAt;
}

template <std::size_t N>
void figureTable(std::string& out, const char* caption, const Figure (&figures)[N],
                 const StatFigures& numbers) {
  out += "<table><caption>";
  out += caption;
  out += "</caption><tbody>\n";
  for (const Figure& figure : figures) {
    out += "<tr><th scope=\"row\">";
    out += figure.label;
    out += "</th><td class=\"num\">" + groupedNumber(numbers[indexOf(figure.figure)]) + "</td></tr>\n";
  }
  out += "</tbody></table>\n";
}

// The bar's length in tenths of a percent of the list's largest value.
std::string barWidth(std::int64_t value, std::int64_t largest) {
  if (value <= 0 || largest <= 0) return "0";
  const std::int64_t tenths = value * 1000 / largest;
  return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "");
}

void entryRow(std::string& out, std::size_t rank, const TopRow& row, bool threeColumns, std::int64_t largest,
              const CodePage& codePage) {
  const bool empty = row.name.empty() && row.primary.empty();
  out += empty ? "<tr class=\"empty\">" : "<tr>";
  // The bar is the cell's background, as long as the value is large.
  out += "<td class=\"rank\">" + std::to_string(rank) +
         "</td><td class=\"name\" style=\"--w:" + barWidth(empty ? 0 : row.primaryValue, largest) + "%\">";
  out += escapeHtml(codePage.toUtf8(row.name));
  out += "</td><td class=\"num\">";
  if (!empty) out += groupedNumber(row.primaryValue);
  out += "</td>";
  if (threeColumns) {
    out += "<td class=\"num\">";
    if (!empty) out += groupedNumber(row.secondaryValue);
    out += "</td>";
  }
  out += "</tr>\n";
}

void listSection(std::string& out, const TopListFacts& face, const TopList& list, const CodePage& codePage) {
  const std::vector<TopRow> rows = list.topRows();
  out += "<section class=\"list\" id=\"";
  out += face.stem;
  out += "\">\n<h2>";
  out += face.pageHeading;
  out += "</h2>\n";
  if (rows.empty()) {
    out += "<p class=\"none\">No entries yet.</p>\n</section>\n";
    return;
  }
  std::int64_t largest = 0;
  for (const TopRow& row : rows) largest = std::max(largest, row.primaryValue);
  out +=
      "<table>\n<thead><tr><th scope=\"col\">#</th><th scope=\"col\">Name</th><th scope=\"col\" "
      "class=\"num\">";
  out += face.primaryColumn;
  out += "</th>";
  const bool threeColumns = hasSecondary(face.key);
  if (threeColumns) out += "<th scope=\"col\" class=\"num\">" + std::string(face.secondaryColumn) + "</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (std::size_t i = 0; i < rows.size(); ++i)
    entryRow(out, i + 1, rows[i], threeColumns, largest, codePage);
  out += "</tbody>\n</table>\n</section>\n";
}

}  // namespace

std::string webPageBytes(const WebSettings& settings, const WebPageFacts& facts) {
  const std::string title = escapeHtml(titleOf(settings));
  std::string out;
  out.reserve(24 * 1024);
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += "<title>" + title + "</title>\n<style>";
  out += kWebPageStyle;
  out += "</style>\n</head>\n<body>\n<header>\n<h1>" + title + "</h1>\n";
  if (!facts.madeAt.empty()) {
    const std::string when = escapeHtml(facts.madeAt);
    out += "<p class=\"made\">Lists of <time datetime=\"" + when + "\">" +
           escapeHtml(shownTime(facts.madeAt)) + "</time></p>\n";
  }
  out += "</header>\n<main>\n<section id=\"statistics\">\n<h2>Statistics</h2>\n<div class=\"figures\">\n";
  figureTable(out, "Totals", kTotals, facts.figures);
  figureTable(out, "Average per user", kAverages, facts.figures);
  out += "</div>\n</section>\n";
  // In the order of the list files.
  for (const TopListFacts& face : kTopLists)
    listSection(out, face, facts.tables->list(face.key), settings.codePage);
  out +=
      "</main>\n<footer>Made by MERVO from the board&#39;s user file, with the lists the BBS "
      "shows.</footer>\n";
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace mervo
