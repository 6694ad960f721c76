#pragma once
// The rules of a period, exact so that a test, a SysOp and the web page
// agree: when a period starts, which recorded run it counts from, and what
// a slot gained since then.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/figures.h"
#include "history/calendar_days.h"
#include "settings/history_settings.h"

namespace mervo {

// The first second of the period that holds `time`: local midnight of the
// day; of the week's first day; of the 1st of the month; of 1 January.
std::int64_t periodStart(Period period, std::int64_t time, bool weekStartsOnSunday,
                         const LocalCalendar& calendar);

// A recorded run: its number (rising with time) and the time it was recorded at.
struct RecordedRun {
  std::int64_t id = 0;
  std::int64_t time = 0;
};

// The run a period that starts at `start` counts from: the latest of `runs`
// at or before `start`, or the first of them when the history began inside
// the period. `runs` is in recording order, the run being made last, and
// never empty.
RecordedRun baselineRun(const std::vector<RecordedRun>& runs, std::int64_t start);

// A slot's state: its name and figures, stored in Figure order.
struct SlotState {
  std::string name;
  Figures figures{};
  friend bool operator==(const SlotState&, const SlotState&) = default;
};

// What a slot gained in each figure since `base` (its state at the
// baseline run; none when the slot did not exist then): the value now minus
// the value then, when the slot held the same name and the figure did not
// go down; otherwise (a new user, a slot taken over, totals reset) the
// value now.
Figures gainsSince(const SlotState* base, const SlotState& now);

}  // namespace mervo
