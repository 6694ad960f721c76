#include "history/people_store.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "history/calendar_days.h"

namespace mervo {

namespace {

struct Kind {
  const char* name;
  std::optional<RecordMark> RecordBook::*mark;
};

constexpr std::array<Kind, 7> kKinds = {{
    {"day", &RecordBook::bestDay},
    {"week", &RecordBook::bestWeek},
    {"month", &RecordBook::bestMonth},
    {"holder", &RecordBook::dayHolder},
    {"this_day", &RecordBook::thisDay},
    {"this_week", &RecordBook::thisWeek},
    {"this_month", &RecordBook::thisMonth},
}};

// "2027-03-08"; none for a date the history did not write (edited by hand).
std::optional<LocalDate> parsedDate(std::string_view text) {
  int year = 0, month = 0, day = 0;
  char tail = 0;
  const std::string copy(text);
  if (text.size() != 10 || std::sscanf(copy.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) != 3)
    return std::nullopt;
  const LocalDate date{year, month, day};
  if (month < 1 || month > 12 || day < 1 || dateOfDayNumber(dayNumber(date)) != date) return std::nullopt;
  return date;
}

// A statement's start and end cost SQLite about as much as a row, so the
// callers go in this many to an INSERT.
constexpr std::size_t kCallersPerInsert = 64;

std::string insertCallersSql(std::size_t rows) {
  std::string sql = "INSERT OR REPLACE INTO day_caller(name, calls) VALUES";
  for (std::size_t row = 0; row < rows; ++row) sql += row == 0 ? "(?,?)" : ",(?,?)";
  return sql;
}

// In the table's key order, so that each of its pages is reached once.
void writeDayCallers(SqliteDatabase& db, const DayCallers& callers) {
  std::vector<const DayCallers::value_type*> sorted;
  sorted.reserve(callers.size());
  for (const auto& caller : callers) sorted.push_back(&caller);
  std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  std::optional<SqliteStatement> full;
  for (std::size_t first = 0; first < sorted.size(); first += kCallersPerInsert) {
    const std::size_t rows = std::min(kCallersPerInsert, sorted.size() - first);
    std::optional<SqliteStatement> rest;
    if (rows == kCallersPerInsert && !full) full.emplace(db, insertCallersSql(rows).c_str());
    if (rows < kCallersPerInsert) rest.emplace(db, insertCallersSql(rows).c_str());
    SqliteStatement& insert = rows == kCallersPerInsert ? *full : *rest;
    for (std::size_t row = 0; row < rows; ++row) {
      const int at = static_cast<int>(2 * row) + 1;
      insert.bind(at, sorted[first + row]->first).bind(at + 1, sorted[first + row]->second);
    }
    insert.run();
  }
}

}  // namespace

RecordBook readRecordBook(SqliteDatabase& db) {
  RecordBook book;
  SqliteStatement select(db, "SELECT kind, value, date, name FROM board_record");
  while (select.step()) {
    const std::string_view kind = select.bytes(0);
    const std::optional<LocalDate> date = parsedDate(select.bytes(2));
    for (const Kind& known : kKinds) {
      if (kind != known.name || !date) continue;
      book.*known.mark = RecordMark{select.integer(1), *date, std::string(select.bytes(3))};
    }
  }
  return book;
}

DayCallers readDayCallers(SqliteDatabase& db) {
  DayCallers callers;
  SqliteStatement select(db, "SELECT name, calls FROM day_caller");
  while (select.step()) callers.emplace(select.bytes(0), select.integer(1));
  return callers;
}

void writePeople(SqliteDatabase& db, const PeopleRecord& people) {
  SqliteStatement write(
      db, "INSERT OR REPLACE INTO board_record(kind, value, date, name) VALUES(?1, ?2, ?3, ?4)");
  for (const Kind& kind : kKinds) {
    const std::optional<RecordMark>& mark = people.book.*kind.mark;
    if (!mark) continue;
    const std::string date = isoDate(mark->date);
    write.bindText(1, kind.name).bind(2, mark->value).bindText(3, date).bind(4, mark->name).run();
  }
  if (people.newDay) db.execute("DELETE FROM day_caller");
  writeDayCallers(db, people.dayCallers);
}

}  // namespace mervo
