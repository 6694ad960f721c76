#pragma once
// What the history adds to the web page, its JSON copy and the metrics:
// every list of every period with each entry's movement and last-seen
// time, the periods' edges, the board's calls per day, its active callers,
// who has gone quiet, and its records. Filled by the history after a run's
// lists are committed; shown by the web page. Numbers stay numbers here:
// the page formats them, nothing parses them back.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/figures.h"
#include "base/local_calendar.h"
#include "history/period_rules.h"

namespace mervo {

// Where an entry stands against the previous run's same list of the same
// period; every entry of a period's first run is New.
enum class Movement { New, Same, Up, Down };

struct RankedEntry {
  std::string name;                   // as in the list file: the board's code page
  std::vector<std::int64_t> figures;  // primary, then the secondary where the list has one
  Movement movement = Movement::New;
  int places = 0;  // how many places up or down
  // The run at which the user's calls last rose; none when they have not
  // risen since the history began.
  std::optional<BoardMoment> lastSeen;
};

struct PeriodLists {
  std::string key;  // "all", then "day", "week", "month", "year"
  // The period's first second, and the run it counts from (the latest run
  // at or before that, or the history's first run when it began inside the
  // period). Both absent for all time.
  std::optional<BoardMoment> start;
  std::optional<BoardMoment> since;
  // The board's totals gained in the period; all time: the totals. The CPS
  // entry stays 0.
  FigureTotals gained{};
  std::vector<std::vector<RankedEntry>> lists;  // the seven lists, in the lists' table order
};

struct DailyCalls {
  LocalDate date;
  // None for a day before the history began.
  std::optional<std::int64_t> calls;
  // Spread over the days between two runs more than a day apart, in
  // proportion to the time, rather than counted on the day.
  bool estimated = false;
};

// Users seen (their calls rose) within the last so many days.
inline constexpr std::array<int, 3> kActiveWindows = {7, 30, 180};

// A user who called once and was not seen for quiet_days or more.
struct QuietUser {
  std::int64_t slot = 0;
  std::string name;  // the board's code page
  std::int64_t calls = 0;
  // Not seen since the history's first run when absent: "before" that.
  std::optional<BoardMoment> lastSeen;
  std::int64_t daysQuiet = 0;  // whole days since last seen (or since the history's first run)
};

struct BoardRecord {
  std::int64_t value = 0;
  LocalDate date;       // the day, or the first day of the week or month
  std::string name;     // the holder, for the day's record holder only
  bool setNow = false;  // set by the run being made
};

struct BoardRecords {
  std::optional<BoardRecord> bestDay;    // most calls in one local day
  std::optional<BoardRecord> bestWeek;   // in one week (by week_starts)
  std::optional<BoardRecord> bestMonth;  // in one calendar month
  std::optional<BoardRecord> dayHolder;  // the user with most calls gained in one day
};

struct BoardHistoryView {
  BoardMoment firstRun;                 // the history's first recorded run
  std::vector<PeriodLists> periods;     // all time first, then each period asked for
  std::vector<DailyCalls> callsPerDay;  // the last 30 local days, oldest first
  std::array<std::int64_t, kActiveWindows.size()> activeUsers{};  // by kActiveWindows
  std::vector<QuietUser> quiet;                                   // the ten of topquiet.lst, in its order
  BoardRecords records;
  // Since the history began, never falling: for the metrics' counters.
  FigureTotals recordedSinceStart{};
};

}  // namespace mervo
