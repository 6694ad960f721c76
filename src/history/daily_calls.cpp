#include "history/daily_calls.h"

#include <algorithm>

#include "history/calendar_days.h"

namespace mervo {

namespace {

struct Share {
  std::int64_t day;
  std::int64_t calls;
  std::int64_t remainder;
};

// The calls of the run at `to` made since the run at `from`, day by day.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): from, then to, as every span here is written.
std::vector<Share> sharesOf(std::int64_t from, std::int64_t to, std::int64_t calls,
                            const LocalCalendar& calendar) {
  std::vector<Share> shares;
  const std::int64_t span = to - from;
  const std::int64_t lastDay = dayNumber(calendar.dateOf(to));
  for (std::int64_t day = dayNumber(calendar.dateOf(from)); day <= lastDay; ++day) {
    const std::int64_t begin = std::max(from, calendar.startOf(dateOfDayNumber(day)));
    const std::int64_t end = std::min(to, calendar.startOf(dateOfDayNumber(day + 1)));
    if (end <= begin) continue;
    const std::int64_t part = calls * (end - begin);
    shares.push_back({day, part / span, part % span});
  }
  std::int64_t left = calls;
  for (const Share& share : shares) left -= share.calls;
  std::vector<Share*> byRemainder;
  byRemainder.reserve(shares.size());
  for (Share& share : shares) byRemainder.push_back(&share);
  std::stable_sort(byRemainder.begin(), byRemainder.end(),
                   [](const Share* a, const Share* b) { return a->remainder > b->remainder; });
  for (Share* share : byRemainder) {
    if (left <= 0) break;
    ++share->calls;
    --left;
  }
  return shares;
}

}  // namespace

std::map<std::int64_t, DayCalls> callsByDay(const std::vector<RunCalls>& runs, const LocalCalendar& calendar,
                                            std::int64_t firstDay) {
  std::map<std::int64_t, DayCalls> days;
  for (std::size_t i = 1; i < runs.size(); ++i) {
    const RunCalls& from = runs[i - 1];
    const RunCalls& to = runs[i];
    const std::int64_t lastDay = dayNumber(calendar.dateOf(to.time));
    if (lastDay < firstDay) continue;
    if (to.time - from.time <= kSecondsPerDay) {
      days[lastDay].calls += to.callsGained;
      continue;
    }
    for (const Share& share : sharesOf(from.time, to.time, to.callsGained, calendar)) {
      if (share.day < firstDay) continue;
      days[share.day].calls += share.calls;
      days[share.day].estimated = true;
    }
  }
  return days;
}

}  // namespace mervo
