#pragma once
// Who has gone quiet and how many still call, from when each user was last
// seen (last_seen.h). Days count as daysBetween counts them: today is 0,
// yesterday 1, on the board's calendar.

#include <array>
#include <cstdint>
#include <optional>

#include "history/board_history_view.h"
#include "history/last_seen.h"

namespace mervo {

class QuietRules {
 public:
  // For the run at `now` of a history that began at `firstRun`.
  QuietRules(DayCounter& days, std::int64_t now, std::int64_t firstRun, int quietDays)
      : days_(days), now_(now), sinceFirstRun_(daysBetween(firstRun, now, days)), quietDays_(quietDays) {}

  // Whole days since the user was last seen; since the history's first
  // run for one not seen since it began, who has been away at least that
  // long. (Most users are one or the other, or seen now: no date to work
  // out for them.)
  std::int64_t daysAway(const std::optional<std::int64_t>& lastSeen) const {
    if (!lastSeen) return sinceFirstRun_;
    return *lastSeen == now_ ? 0 : daysBetween(*lastSeen, now_, days_);
  }
  // Gone quiet: has called (all-time calls above 0), and away quiet_days
  // or more.
  bool isQuiet(std::int64_t calls, std::int64_t daysAway) const {
    return calls > 0 && daysAway >= quietDays_;
  }

 private:
  DayCounter& days_;
  std::int64_t now_;
  std::int64_t sinceFirstRun_;
  int quietDays_;
};

// The users seen within each of kActiveWindows: seen less than so many
// days ago (in the last 7 days: today and the 6 days before).
class ActiveCallers {
 public:
  void count(bool seen, std::int64_t daysAway) {
    if (!seen) return;
    for (std::size_t i = 0; i < kActiveWindows.size(); ++i) {
      if (daysAway < kActiveWindows[i]) ++counts_[i];
    }
  }
  const std::array<std::int64_t, kActiveWindows.size()>& counts() const { return counts_; }

 private:
  std::array<std::int64_t, kActiveWindows.size()> counts_{};
};

}  // namespace mervo
