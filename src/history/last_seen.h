#pragma once
// When a user was last seen. users.tor keeps no date of a user's last
// call; the history sees one: a user was last seen at the run at which
// their calls last rose, the call made between the run before and that
// one. Days away count on the board's calendar.

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "base/local_calendar.h"

namespace mervo {

// What the history keeps of a user's visits.
struct Seen {
  // The time of the run at which the user's calls last rose; none when
  // they have not risen since the history began.
  std::optional<std::int64_t> lastSeen;
  // The calls gained on the local day of lastSeen by that day's runs, as
  // far as they count for the board's records (board_records.h): what a
  // later run of the same day adds to.
  std::int64_t dayCalls = 0;
  friend bool operator==(const Seen&, const Seen&) = default;
};

// The day numbers (days since 1970-01-01) of local dates, asked again and
// again for the few run times the users were last seen at: each is worked
// out once.
class DayCounter {
 public:
  explicit DayCounter(const LocalCalendar& calendar) : calendar_(calendar) {}
  std::int64_t dayOf(std::int64_t time);

 private:
  const LocalCalendar& calendar_;
  std::int64_t lastTime_ = 0;
  std::int64_t lastDay_ = 0;
  bool hasLast_ = false;
  std::unordered_map<std::int64_t, std::int64_t> days_;
};

// The run being made, as last seen needs it.
struct SeeingRun {
  std::int64_t time = 0;
  // The history's first run sees no one: it has nothing to compare with.
  bool first = false;
  // Whether its calls count for the records (callsCountForRecords).
  bool countsForRecords = false;
};

// A user's Seen after `run`, in which their calls gained `gainedCalls`
// (what the user gained since the last run: all their calls for a new
// user). Calls that did not rise leave it as it was.
Seen seenAfter(const Seen& before, std::int64_t gainedCalls, const SeeingRun& run, DayCounter& days);

// Whole days between two moments: the difference of their local dates, so
// that a day of 23 or 25 hours counts as one; never below 0.
std::int64_t daysBetween(std::int64_t from, std::int64_t to, DayCounter& days);

}  // namespace mervo
