#include "history/last_seen.h"

#include <algorithm>

#include "history/calendar_days.h"

namespace mervo {

std::int64_t DayCounter::dayOf(std::int64_t time) {
  // Most users were last seen at the same few runs: the one asked last
  // first.
  if (hasLast_ && time == lastTime_) return lastDay_;
  auto [at, fresh] = days_.try_emplace(time, 0);
  if (fresh) at->second = dayNumber(calendar_.dateOf(time));
  hasLast_ = true;
  lastTime_ = time;
  lastDay_ = at->second;
  return lastDay_;
}

Seen seenAfter(const Seen& before, std::int64_t gainedCalls, const SeeingRun& run, DayCounter& days) {
  if (run.first || gainedCalls <= 0) return before;
  const bool sameDay = before.lastSeen && days.dayOf(*before.lastSeen) == days.dayOf(run.time);
  const std::int64_t counted = run.countsForRecords ? gainedCalls : 0;
  return {run.time, (sameDay ? before.dayCalls : 0) + counted};
}

std::int64_t daysBetween(std::int64_t from, std::int64_t to, DayCounter& days) {
  return std::max<std::int64_t>(0, days.dayOf(to) - days.dayOf(from));
}

}  // namespace mervo
