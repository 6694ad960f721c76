#pragma once
// What the history file keeps of the board's people beyond each slot's
// last-seen time: the records book (board_records.h), one row per record
// and running total in board_record (kind "day", "week", "month" and
// "holder" for the records, "this_day", "this_week" and "this_month" for
// the running totals; the date is the day or the period's first day), and
// in day_caller the calls each user gained on the day of the last run, by
// that day's runs: what a later run of the same day adds to for the day's
// record holder. Both stay small. Called inside the store's transactions.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "history/board_records.h"
#include "history/sqlite_database.h"

namespace mervo {

// Users by name (unique in users.tor, and kept across a slot change) and
// their calls gained on the day.
using DayCallers = std::unordered_map<std::string, std::int64_t>;

// What a run adds of the board's people.
struct PeopleRecord {
  RecordBook book;        // the whole book as it stands after the run
  bool newDay = true;     // the run is on another local day than the run before
  DayCallers dayCallers;  // those seen by the run, with their day's calls
};

RecordBook readRecordBook(SqliteDatabase& db);
DayCallers readDayCallers(SqliteDatabase& db);
// Writes the book and the run's day callers; on a new day those of the
// day before go first.
void writePeople(SqliteDatabase& db, const PeopleRecord& people);

}  // namespace mervo
