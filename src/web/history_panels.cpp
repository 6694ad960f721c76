#include "web/history_panels.h"

#include "history/calendar_days.h"
#include "web/html_text.h"
#include "web/moment_text.h"
#include "web/page_faces.h"

namespace mervo {

namespace {

// A moment as the page shows it, the instant in the markup.
std::string timeElement(const BoardMoment& moment, const std::string& shown) {
  return "<time datetime=\"" + rfc3339(moment) + "\">" + escapeHtml(shown) + "</time>";
}

// The local day of a moment, the instant in the markup.
std::string dayElement(const BoardMoment& moment) {
  return timeElement(moment, isoDate(localDateOf(moment)));
}

std::string dateElement(const LocalDate& date) {
  const std::string iso = isoDate(date);
  return "<time datetime=\"" + iso + "\">" + iso + "</time>";
}

std::string numberCell(std::int64_t value) {
  return "<td class=\"num\">" + groupedNumber(value) + "</td>";
}

std::string newMark(bool setNow) {
  return setNow ? " <strong class=\"rec\">a new record</strong>" : "";
}

// What a record's date stands for.
enum class Span { Day, Week, Month };

struct RecordRow {
  const char* label;
  const std::optional<BoardRecord>& record;
  Span span;
  bool named;  // held by a user, not by the board
};

std::string whenOf(const BoardRecord& record, Span span) {
  switch (span) {
    case Span::Week:
      return "week from " + dateElement(record.date);
    case Span::Month:
      return "<time datetime=\"" + isoMonth(record.date) + "\">" + monthText(record.date) + "</time>";
    case Span::Day:
      break;
  }
  return dateElement(record.date);
}

std::string recordRow(const RecordRow& row, const CodePage& codePage) {
  const BoardRecord& record = *row.record;
  std::string when = whenOf(record, row.span);
  if (row.named)
    when = "<span class=\"who\">" + escapeHtml(codePage.toUtf8(record.name)) + "</span>, " + when;
  return "<tr><th scope=\"row\">" + std::string(row.label) + "</th>" + numberCell(record.value) + "<td>" +
         when + newMark(record.setNow) + "</td></tr>\n";
}

std::string quietRow(std::size_t rank, const QuietUser& user, const BoardHistoryView& history,
                     const CodePage& codePage) {
  const std::string seen =
      user.lastSeen ? dayElement(*user.lastSeen) : "before " + dayElement(history.firstRun);
  return "<tr><td class=\"rank\">" + std::to_string(rank) + "</td><td class=\"who\">" +
         escapeHtml(codePage.toUtf8(user.name)) + "</td>" + numberCell(user.calls) + "<td class=\"seen\">" +
         seen + "</td>" + numberCell(user.daysQuiet) + "</tr>\n";
}

std::string gainedHtml(const ShownPeriod& period) {
  if (!period.gained) return {};
  std::string out = "<p class=\"gained\">Gained: ";
  for (const GainFace& face : kGains) {
    if (&face != kGains) out += ", ";
    out +=
        "<span>" + std::string(face.words) + " " + groupedNumber((*period.gained)[face.figure]) + "</span>";
  }
  return out + ".</p>\n";
}

}  // namespace

std::string activeCallersHtml(const BoardHistoryView& history) {
  std::string out = "<table><caption>Active callers</caption><tbody>\n";
  for (std::size_t i = 0; i < kActiveWindows.size(); ++i) {
    out += "<tr><th scope=\"row\">Last " + std::to_string(kActiveWindows[i]) + " days</th>" +
           numberCell(history.activeUsers[i]) + "</tr>\n";
  }
  return out + "</tbody></table>\n";
}

std::string recordsHtml(const BoardRecords& records, const CodePage& codePage) {
  const RecordRow rows[] = {{"Busiest day", records.bestDay, Span::Day, false},
                            {"Busiest week", records.bestWeek, Span::Week, false},
                            {"Busiest month", records.bestMonth, Span::Month, false},
                            {"One caller&#39;s busiest day", records.dayHolder, Span::Day, true}};
  std::string body;
  for (const RecordRow& row : rows) {
    if (row.record) body += recordRow(row, codePage);
  }
  if (body.empty()) return "<p class=\"none\">No records yet.</p>\n";
  return "<table class=\"records\"><caption>Records</caption>\n<thead><tr><th scope=\"col\">Record</th>"
         "<th scope=\"col\" class=\"num\">Calls</th><th scope=\"col\">When</th></tr></thead>\n<tbody>\n" +
         body + "</tbody></table>\n";
}

std::string quietSectionHtml(const BoardHistoryView& history, const CodePage& codePage) {
  std::string out = "<section id=\"quiet\">\n<h2>Gone quiet</h2>\n";
  if (history.quiet.empty()) return out + "<p class=\"none\">No one has gone quiet.</p>\n</section>\n";
  out +=
      "<table>\n<thead><tr><th scope=\"col\">#</th><th scope=\"col\">Name</th><th scope=\"col\" "
      "class=\"num\">Calls</th><th scope=\"col\">Last seen</th><th scope=\"col\" class=\"num\">Days<span "
      "class=\"sr\"> quiet</span></th></tr></thead>\n<tbody>\n";
  for (std::size_t i = 0; i < history.quiet.size(); ++i)
    out += quietRow(i + 1, history.quiet[i], history, codePage);
  return out + "</tbody>\n</table>\n</section>\n";
}

std::string periodEdgesHtml(const ShownPeriod& period, const BoardMoment& now) {
  if (!period.start) return {};
  std::string out = "<p class=\"since\">" + escapeHtml(periodLabel(period.key)) + ": from " +
                    timeElement(*period.start, shortMomentText(*period.start, now));
  if (period.since) {
    // The history's first run, when it began inside the period.
    const bool began = period.since->epoch > period.start->epoch;
    out += std::string(", counted from ") + (began ? "" : "the run of ") +
           timeElement(*period.since, shortMomentText(*period.since, now)) +
           (began ? ", when the board&#39;s history began" : "");
  }
  return out + ".</p>\n" + gainedHtml(period);
}

}  // namespace mervo
