#include "web/board_json.h"

#include "history/calendar_days.h"
#include "web/json_text.h"
#include "web/moment_text.h"
#include "web/movement_mark.h"
#include "web/page_faces.h"
#include "web/shown_lists.h"

namespace mervo {

namespace {

const std::string kNull = "null";

std::string number(std::int64_t value) {
  return std::to_string(value);
}

std::string flag(bool value) {
  return value ? "true" : "false";
}

std::string dateValue(const LocalDate& date) {
  return jsonString(isoDate(date));
}

// `"name": "2027-03-08T23:55:00+01:00", "nameEpoch": 1804546500`: each time
// as the board's local time and as the very instant, both null when absent.
std::string momentFields(const char* name, const std::optional<BoardMoment>& moment) {
  const std::string key = std::string("\"") + name;
  return key + "\": " + (moment ? jsonString(rfc3339(*moment)) : kNull) + ", " + key +
         "Epoch\": " + (moment ? number(moment->epoch) : kNull);
}

template <std::size_t N>
std::string figureObject(const StatFace (&figures)[N], const StatFigures& numbers) {
  std::string out = "{";
  for (std::size_t i = 0; i < N; ++i) {
    out += i ? ", \"" : "\"";
    out += figures[i].key;
    out += "\": " + number(numbers[indexOf(figures[i].figure)]);
  }
  return out + "}";
}

std::string gainedObject(const std::optional<FigureTotals>& gained) {
  if (!gained) return kNull;
  std::string out = "{";
  for (const GainFace& face : kGains) {
    out += out.size() > 1 ? ", \"" : "\"";
    out += face.key;
    out += "\": " + number((*gained)[face.figure]);
  }
  return out + "}";
}

std::string activeObject(const BoardHistoryView* history) {
  if (!history) return kNull;
  std::string out = "{";
  for (std::size_t i = 0; i < kActiveWindows.size(); ++i) {
    out += (i ? ", \"" : "\"") + number(kActiveWindows[i]) + "\": " + number(history->activeUsers[i]);
  }
  return out + "}";
}

void entryObject(std::string& out, std::size_t rank, const ShownEntry& entry, const CodePage& codePage) {
  out += "          {\"rank\": " + number(static_cast<std::int64_t>(rank)) +
         ", \"name\": " + jsonString(codePage.toUtf8(entry.name)) + ", \"figures\": [";
  for (std::size_t i = 0; i < entry.figures.size(); ++i) out += (i ? ", " : "") + number(entry.figures[i]);
  out += "], \"movement\": ";
  out += entry.movement ? jsonString(movementKey(*entry.movement)) : kNull;
  out += ", \"places\": " + number(entry.movement ? entry.places : 0) + ", " +
         momentFields("lastSeen", entry.lastSeen) + "}";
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
  // An empty list closes on the same line, as "entries": [].
  out += entries.empty() ? "]}" : "\n        ]}";
}

void periodObject(std::string& out, const ShownPeriod& period, const CodePage& codePage) {
  out += "    {\"key\": " + jsonString(period.key) + ", \"label\": " + jsonString(periodLabel(period.key)) +
         ",\n      " + momentFields("start", period.start) + ", " + momentFields("since", period.since) +
         ",\n      \"gained\": " + gainedObject(period.gained) + ",\n      \"lists\": [\n";
  for (std::size_t i = 0; i < period.lists.size(); ++i) {
    if (i) out += ",\n";
    listObject(out, kTopLists[i], period.lists[i], codePage);
  }
  out += "\n      ]}";
}

// `"key": [` the items, one a line, `]`.
template <typename Item, typename Write>
void arrayField(std::string& out, const char* key, const std::vector<Item>& items, Write write) {
  out += std::string("  \"") + key + "\": [";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\n    " : "\n    ") + write(items[i]);
  out += items.empty() ? "]" : "\n  ]";
}

std::string dayObject(const DailyCalls& day) {
  return "{\"date\": " + dateValue(day.date) + ", \"calls\": " + (day.calls ? number(*day.calls) : kNull) +
         ", \"estimated\": " + flag(day.estimated) + "}";
}

std::string quietObject(const QuietUser& user, const BoardHistoryView& history, const CodePage& codePage) {
  return "{\"name\": " + jsonString(codePage.toUtf8(user.name)) + ", \"calls\": " + number(user.calls) +
         ", " + momentFields("lastSeen", user.lastSeen) +
         ", \"before\": " + (user.lastSeen ? kNull : dateValue(localDateOf(history.firstRun))) +
         ", \"daysQuiet\": " + number(user.daysQuiet) + "}";
}

std::string recordObject(const std::optional<BoardRecord>& record, bool named, const CodePage& codePage) {
  if (!record) return kNull;
  std::string out = "{\"value\": " + number(record->value) + ", \"date\": " + dateValue(record->date);
  if (named) out += ", \"name\": " + jsonString(codePage.toUtf8(record->name));
  return out + ", \"setNow\": " + flag(record->setNow) + "}";
}

std::string recordsObject(const BoardHistoryView* history, const CodePage& codePage) {
  if (!history) return kNull;
  const BoardRecords& records = history->records;
  return "{\n    \"bestDay\": " + recordObject(records.bestDay, false, codePage) +
         ",\n    \"bestWeek\": " + recordObject(records.bestWeek, false, codePage) +
         ",\n    \"bestMonth\": " + recordObject(records.bestMonth, false, codePage) +
         ",\n    \"dayHolder\": " + recordObject(records.dayHolder, true, codePage) + "\n  }";
}

// What only a history knows: empty lists and null objects without one.
void historyFields(std::string& out, const BoardHistoryView* history, const CodePage& codePage) {
  arrayField(out, "callsPerDay", history ? history->callsPerDay : std::vector<DailyCalls>{}, dayObject);
  out += ",\n";
  arrayField(out, "quiet", history ? history->quiet : std::vector<QuietUser>{},
             [&](const QuietUser& user) { return quietObject(user, *history, codePage); });
  out += ",\n  \"records\": " + recordsObject(history, codePage) + "\n";
}

}  // namespace

std::string boardJsonBytes(const WebSettings& settings, const WebPageFacts& facts) {
  const BoardHistoryView* history = facts.history;
  std::string out;
  out.reserve(std::size_t{48} * 1024);
  out += "{\n  \"version\": " + number(kBoardJsonVersion) + ",\n";
  out += "  \"title\": " + jsonString(webPageTitle(settings)) + ",\n";
  out += "  " + momentFields("madeAt", facts.madeAt) + ",\n";
  out += "  \"history\": " + flag(history != nullptr) + ",\n";
  out += "  " + momentFields("firstRun", history ? std::optional(history->firstRun) : std::nullopt) + ",\n";
  out += "  \"statistics\": {\n    \"totals\": " + figureObject(kTotals, facts.figures) +
         ",\n    \"averages\": " + figureObject(kAverages, facts.figures) +
         ",\n    \"activeUsers\": " + activeObject(history) + "\n  },\n  \"periods\": [\n";
  const std::vector<ShownPeriod> periods = shownPeriods(*facts.tables, history);
  for (std::size_t i = 0; i < periods.size(); ++i) {
    if (i) out += ",\n";
    periodObject(out, periods[i], settings.codePage);
  }
  out += "\n  ],\n";
  historyFields(out, history, settings.codePage);
  out += "}\n";
  return out;
}

}  // namespace mervo
