#include "web/web_page.h"

#include <vector>

#include "web/calls_chart.h"
#include "web/history_panels.h"
#include "web/html_text.h"
#include "web/moment_text.h"
#include "web/page_faces.h"
#include "web/page_lists.h"
#include "web/shown_lists.h"
#include "web/web_page_style.h"

namespace mervo {

namespace {

template <std::size_t N>
void figureTable(std::string& out, const char* caption, const StatFace (&figures)[N],
                 const StatFigures& numbers) {
  out += "<table><caption>";
  out += caption;
  out += "</caption><tbody>\n";
  for (const StatFace& figure : figures) {
    out += "<tr><th scope=\"row\">";
    out += figure.label;
    out += "</th><td class=\"num\">" + groupedNumber(numbers[indexOf(figure.figure)]) + "</td></tr>\n";
  }
  out += "</tbody></table>\n";
}

// When the lists were made, in the form the page has always had.
std::string madeAtHtml(const BoardMoment& madeAt) {
  return "<p class=\"made\">Lists of <time datetime=\"" + dateTimeText(madeAt, 'T', OffsetForm::Plain) +
         "\">" + dateTimeText(madeAt, ' ', OffsetForm::Plain) + "</time></p>\n";
}

std::string statisticsHtml(const WebPageFacts& facts) {
  std::string out = "<section id=\"statistics\">\n<h2>Statistics</h2>\n<div class=\"figures\">\n";
  figureTable(out, "Totals", kTotals, facts.figures);
  if (facts.history) out += activeCallersHtml(*facts.history);
  figureTable(out, "Average per user", kAverages, facts.figures);
  return out + "</div>\n</section>\n";
}

std::string callsHtml(const BoardHistoryView& history, const CodePage& codePage) {
  return "<section id=\"calls\">\n<h2>Calls per day</h2>\n" + callsChartHtml(history.callsPerDay) +
         recordsHtml(history.records, codePage) + "</section>\n";
}

}  // namespace

std::string webPageTitle(const WebSettings& settings) {
  // UTF-8 is tried first, because the code page conversion would turn each byte of a valid
  // multi-byte character into a character of its own.
  if (settings.title.empty()) return "Top 10 lists";
  // mervo.ini may come from a DOS editor as well as a Linux one.
  return isPlainUtf8(settings.title) ? settings.title : settings.codePage.toUtf8(settings.title);
}

std::string webPageBytes(const WebSettings& settings, const WebPageFacts& facts) {
  const std::string title = escapeHtml(webPageTitle(settings));
  const std::vector<ShownPeriod> periods = shownPeriods(*facts.tables, facts.history);
  std::string out;
  out.reserve(periods.size() > 1 ? 112 * 1024 : 24 * 1024);
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += "<title>" + title + "</title>\n<style>";
  out += kWebPageStyle;
  out += periodSwitchStyle(periods);
  out += "</style>\n</head>\n<body>\n<header>\n<h1>" + title + "</h1>\n";
  if (facts.madeAt) out += madeAtHtml(*facts.madeAt);
  out += "</header>\n<main>\n" + statisticsHtml(facts);
  if (facts.history) out += callsHtml(*facts.history, settings.codePage);
  // Without the run's time, a period's dates all carry their year.
  const ListsMarkup markup{facts.history != nullptr, facts.madeAt.value_or(BoardMoment{})};
  out += periodListsHtml(periods, markup, settings.codePage);
  if (facts.history) out += quietSectionHtml(*facts.history, settings.codePage);
  out +=
      "</main>\n<footer>Made by MERVO from the board&#39;s user file, with the lists the BBS "
      "shows.</footer>\n";
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace mervo
