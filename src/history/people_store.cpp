#include "history/people_store.h"

#include <array>
#include <cstdio>
#include <optional>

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
  SqliteStatement caller(db, "INSERT OR REPLACE INTO day_caller(name, calls) VALUES(?1, ?2)");
  for (const auto& [name, calls] : people.dayCallers) caller.bind(1, name).bind(2, calls).run();
}

}  // namespace mervo
