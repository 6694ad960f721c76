#include "history/period_rules.h"

#include <algorithm>
#include <limits>

namespace mervo {

std::int64_t periodStart(Period period, std::int64_t time, bool weekStartsOnSunday,
                         const LocalCalendar& calendar) {
  LocalDate date = calendar.dateOf(time);
  switch (period) {
    case Period::Day:
      break;
    case Period::Week: {
      const int firstDay = weekStartsOnSunday ? 6 : 0;
      // The added 7 keeps the remainder from going negative: for a Friday (4) in a week from
      // Sunday (6), (4 - 6 + 7) % 7 = 5 days back.
      const int back = (weekdayOf(date) - firstDay + 7) % 7;
      date = dateOfDayNumber(dayNumber(date) - back);
      break;
    }
    case Period::Month:
      date.day = 1;
      break;
    case Period::Year:
      date.month = 1;
      date.day = 1;
      break;
  }
  return calendar.startOf(date);
}

RecordedRun baselineRun(const std::vector<RecordedRun>& runs, std::int64_t start) {
  auto after =
      std::find_if(runs.begin(), runs.end(), [&](const RecordedRun& run) { return run.time > start; });
  // With no later run, `after` is the end and the last run is taken.
  return after == runs.begin() ? runs.front() : *(after - 1);
}

Figures gainsSince(const SlotState* base, const SlotState& now) {
  Figures gains = now.figures;
  if (base == nullptr || base->name != now.name) return gains;
  for (Figure figure : kFigures) {
    if (now.figures[figure] < base->figures[figure]) continue;
    const std::int64_t gain = std::int64_t{now.figures[figure]} - base->figures[figure];
    if (gain <= std::numeric_limits<std::int32_t>::max()) gains[figure] = static_cast<std::int32_t>(gain);
  }
  return gains;
}

}  // namespace mervo
