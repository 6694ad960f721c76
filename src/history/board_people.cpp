#include "history/board_people.h"

#include "history/period_rules.h"

namespace mervo {

BoardPeople::BoardPeople(const LocalCalendar& calendar, const PeopleRun& run)
    : calendar_(calendar),
      days_(calendar),
      seeing_{run.time, run.first, !run.first && callsCountForRecords(run.previousRun, run.time)},
      rules_(days_, run.time, run.firstRun, run.quietDays),
      weekStartsOnSunday_(run.weekStartsOnSunday),
      quiet_(run.recordTotal, run.quietDays, run.firstRun) {}

Seen BoardPeople::take(std::int64_t slot, std::string_view name, std::int32_t calls, std::int64_t gainedCalls,
                       const Seen& before, bool listedOnTop) {
  const Seen now = seenAfter(before, gainedCalls, seeing_, days_);
  const std::int64_t away = rules_.daysAway(now.lastSeen);
  active_.count(now.lastSeen.has_value(), away);
  if (rules_.isQuiet(calls, away)) quiet_.add(slot, name, calls, now.lastSeen, away, listedOnTop);
  // Ties go to the first in slot order, as in the callers list.
  const bool seenNow = now.lastSeen == seeing_.time && !seeing_.first;
  if (listedOnTop && seenNow && now.dayCalls > 0 && (!dayLeader_ || now.dayCalls > dayLeader_->value)) {
    dayLeader_ = RecordMark{now.dayCalls, {}, std::string(name)};
  }
  return now;
}

std::optional<RecordedCalls> BoardPeople::recordedCalls(std::int64_t calls) const {
  if (!seeing_.countsForRecords) return std::nullopt;
  const std::int64_t time = seeing_.time;
  RecordedCalls run;
  run.day = calendar_.dateOf(time);
  run.weekStart = calendar_.dateOf(periodStart(Period::Week, time, weekStartsOnSunday_, calendar_));
  run.monthStart = {run.day.year, run.day.month, 1};
  run.calls = calls;
  run.dayLeader = dayLeader_;
  if (run.dayLeader) run.dayLeader->date = run.day;
  return run;
}

}  // namespace mervo
