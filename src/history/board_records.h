#pragma once
// The board's records: its best day, week and month by calls, and the
// day's record holder, the user with the most calls gained in one day.
// Kept up to date run by run, never worked out again from the stored
// states: the book holds the records and the running totals of the day,
// week and month of the last run that counted, which the next run of the
// same day, week or month adds to.
//
// A day's calls are the calls gained by the runs made on that local day;
// a week's and a month's, by the runs made in them. Only a run made no
// more than a day after the run before it counts: the calls of a longer
// gap were made over several days (the calls chart spreads them, as an
// estimate), and a record is never an estimate. The history's first run
// gains nothing, and counts for nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "base/local_calendar.h"
#include "history/board_history_view.h"

namespace mervo {

// A figure of one day, week or month: its value, its (first) day, and for
// the day's record holder the user's name.
struct RecordMark {
  std::int64_t value = 0;
  LocalDate date;
  std::string name;
  friend bool operator==(const RecordMark&, const RecordMark&) = default;
};

struct RecordBook {
  std::optional<RecordMark> bestDay;
  std::optional<RecordMark> bestWeek;
  std::optional<RecordMark> bestMonth;
  std::optional<RecordMark> dayHolder;
  // The running totals, dated by their day, week and month.
  std::optional<RecordMark> thisDay;
  std::optional<RecordMark> thisWeek;
  std::optional<RecordMark> thisMonth;
  friend bool operator==(const RecordBook&, const RecordBook&) = default;
};

// Whether the calls of a run at `time` count for the records, the run
// before it at `previousRun` (none: the history's first run).
bool callsCountForRecords(std::optional<std::int64_t> previousRun, std::int64_t time);

// A run that counts for the records, as they need it.
struct RecordedCalls {
  LocalDate day;
  LocalDate weekStart;
  LocalDate monthStart;
  std::int64_t calls = 0;  // the calls the board gained
  // The user with the most calls on the run's day so far (by that day's
  // runs that count): none when nobody's calls rose. The date is the day.
  std::optional<RecordMark> dayLeader;
};

// Which records the run set.
struct RecordsSet {
  bool day = false;
  bool week = false;
  bool month = false;
  bool holder = false;
};

// Adds the run to the running totals and sets each record it beats; a tie
// leaves the older record, and nothing is a record at 0 calls.
RecordsSet addRecordedCalls(RecordBook& book, const RecordedCalls& run);

// The records as the view shows them.
BoardRecords recordsOf(const RecordBook& book, const RecordsSet& setNow);

}  // namespace mervo
