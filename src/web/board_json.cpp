#include "web/board_json.h"

#include "history/calendar_days.h"
#include "web/json_text.h"
#include "web/movement_mark.h"
#include "web/page_faces.h"
#include "web/shown_lists.h"

namespace mervo {

namespace {

template <std::size_t N>
void figureObject(std::string& out, const char* name, const StatFace (&figures)[N],
                  const StatFigures& numbers) {
  out += "    \"";
  out += name;
  out += "\": {";
  for (std::size_t i = 0; i < N; ++i) {
    out += i ? ", \"" : "\"";
    out += figures[i].key;
    out += "\": " + std::to_string(numbers[indexOf(figures[i].figure)]);
  }
  out += "}";
}

void entryObject(std::string& out, std::size_t rank, const ShownEntry& entry, const CodePage& codePage) {
  out += "          {\"rank\": " + std::to_string(rank) +
         ", \"name\": " + jsonString(codePage.toUtf8(entry.name)) + ", \"figures\": [";
  for (std::size_t i = 0; i < entry.figures.size(); ++i)
    out += (i ? ", " : "") + std::to_string(entry.figures[i]);
  out += "], \"movement\": ";
  out += entry.movement ? jsonString(movementKey(*entry.movement)) : std::string("null");
  out += ", \"places\": " + std::to_string(entry.movement ? entry.places : 0) + "}";
}

void listObject(std::string& out, const TopListFacts& face, const std::vector<ShownEntry>& entries,
                const CodePage& codePage) {
  out += "        {\"key\": " + jsonString(face.stem) + ", \"heading\": " + jsonString(face.pageHeading) +
         ", \"columns\": [" + jsonString(face.primaryColumn);
  if (hasSecondary(face.key)) out += ", " + jsonString(face.secondaryColumn);
  out += "], \"entries\": [";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out += i ? ",\n" : "\n";
    entryObject(out, i + 1, entries[i], codePage);
  }
  out += entries.empty() ? "]}" : "\n        ]}";
}

void periodObject(std::string& out, const ShownPeriod& period, const CodePage& codePage) {
  out += "    {\"key\": " + jsonString(period.key) + ", \"label\": " + jsonString(periodLabel(period.key)) +
         ", \"since\": " + (period.since.empty() ? std::string("null") : jsonString(period.since)) +
         ",\n      \"lists\": [\n";
  for (std::size_t i = 0; i < period.lists.size(); ++i) {
    if (i) out += ",\n";
    listObject(out, kTopLists[i], period.lists[i], codePage);
  }
  out += "\n      ]}";
}

void callsPerDay(std::string& out, const BoardHistoryView* history) {
  out += "  \"callsPerDay\": [";
  if (history) {
    for (std::size_t i = 0; i < history->callsPerDay.size(); ++i) {
      const DailyCalls& day = history->callsPerDay[i];
      out += (i ? ",\n    " : "\n    ") + std::string("{\"date\": ") + jsonString(isoDate(day.date)) +
             ", \"calls\": " + std::to_string(day.calls.value_or(0)) + "}";
    }
    if (!history->callsPerDay.empty()) out += "\n  ";
  }
  out += "]\n";
}

}  // namespace

std::string boardJsonBytes(const WebSettings& settings, const WebPageFacts& facts) {
  std::string out;
  out.reserve(32 * 1024);
  out += "{\n  \"version\": " + std::to_string(kBoardJsonVersion) + ",\n";
  out += "  \"title\": " + jsonString(webPageTitle(settings)) + ",\n";
  out += "  \"madeAt\": " + (facts.madeAt.empty() ? std::string("null") : jsonString(facts.madeAt)) + ",\n";
  out += "  \"history\": " + std::string(facts.history ? "true" : "false") + ",\n";
  out += "  \"statistics\": {\n";
  figureObject(out, "totals", kTotals, facts.figures);
  out += ",\n";
  figureObject(out, "averages", kAverages, facts.figures);
  out += "\n  },\n  \"periods\": [\n";
  const std::vector<ShownPeriod> periods = shownPeriods(*facts.tables, facts.history);
  for (std::size_t i = 0; i < periods.size(); ++i) {
    if (i) out += ",\n";
    periodObject(out, periods[i], settings.codePage);
  }
  out += "\n  ],\n";
  callsPerDay(out, facts.history);
  out += "}\n";
  return out;
}

}  // namespace mervo
