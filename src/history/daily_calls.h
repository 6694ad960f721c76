#pragma once
// The board's calls by local day, from the calls each run gained since the
// run before: on the run's day, or where two runs lie more than a day
// apart, spread over the local days between in proportion to the time,
// the shares rounded so that they add up (the largest remainders get the
// odd calls), and those days marked as estimated.

#include <cstdint>
#include <map>
#include <vector>

#include "base/local_calendar.h"
#include "history/history_store.h"

namespace mervo {

struct DayCalls {
  std::int64_t calls = 0;
  bool estimated = false;
};

// By day number (history/calendar_days.h), the days from `firstDay` on
// that `runs` (oldest first) tell of.
std::map<std::int64_t, DayCalls> callsByDay(const std::vector<RunCalls>& runs, const LocalCalendar& calendar,
                                            std::int64_t firstDay);

}  // namespace mervo
