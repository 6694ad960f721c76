#include "history/last_seen.h"

#include <gtest/gtest.h>

#include "history/quiet_rules.h"
#include "testing/fixed_calendar.h"

namespace mervo {
namespace {

constexpr std::int64_t kHour = 3600;

// One hour east of UTC, two from 2026-03-29 02:00 local time on.
FixedCalendar europe() {
  const FixedCalendar plain(kHour);
  return FixedCalendar(kHour, {{plain.at(2026, 3, 29, 2), 2 * kHour}});
}

TEST(LastSeen, IsTheRunAtWhichTheCallsLastRose) {
  const FixedCalendar calendar = europe();
  DayCounter days(calendar);
  const std::int64_t night = calendar.at(2026, 3, 10, 3);
  const std::int64_t evening = calendar.at(2026, 3, 10, 22);
  const std::int64_t nextNight = calendar.at(2026, 3, 11, 3);
  const Seen never{};
  const Seen seenAtNight{night, 2};
  struct Case {
    const char* what;
    Seen before;
    std::int64_t gained;
    SeeingRun run;
    Seen after;
  } cases[] = {
      {"the history's first run sees no one", never, 5, {night, true, false}, never},
      {"calls that rose", never, 3, {night, false, true}, {night, 3}},
      {"a new user's calls are all gained", never, 1, {night, false, true}, {night, 1}},
      {"calls that stayed", seenAtNight, 0, {nextNight, false, true}, seenAtNight},
      {"calls that fell (totals reset) are no visit", seenAtNight, -4, {nextNight, false, true}, seenAtNight},
      {"seen again the same day: the day's calls add up",
       seenAtNight,
       4,
       {evening, false, true},
       {evening, 6}},
      {"seen again the next day: the day's calls start again",
       seenAtNight,
       4,
       {nextNight, false, true},
       {nextNight, 4}},
      {"a run after a gap sees the user but counts no day's calls",
       seenAtNight,
       4,
       {nextNight, false, false},
       {nextNight, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(seenAfter(c.before, c.gained, c.run, days), c.after);
  }
}

TEST(LastSeen, DaysAwayAreLocalDatesApartAndQuietStartsAtQuietDays) {
  const FixedCalendar calendar = europe();
  DayCounter days(calendar);
  const std::int64_t firstRun = calendar.at(2026, 1, 5, 3);
  const std::int64_t now = calendar.at(2026, 4, 4, 3);
  const QuietRules rules(days, now, firstRun, 30);
  struct Case {
    const char* what;
    std::optional<std::int64_t> lastSeen;
    std::int64_t calls;
    std::int64_t daysAway;
    bool quiet;
  } cases[] = {
      {"seen at this very run", now, 12, 0, false},
      {"seen late yesterday, a minute before midnight", calendar.at(2026, 4, 3, 23, 59), 12, 1, false},
      {"seen 29 days ago", calendar.at(2026, 3, 6, 23), 12, 29, false},
      // The summer-time day between is 23 hours long, one day all the
      // same: 24-hour spans would make it 29.
      {"seen exactly 30 days ago, the boundary", calendar.at(2026, 3, 5, 3), 12, 30, true},
      {"seen 30 days ago, late in the evening", calendar.at(2026, 3, 5, 23, 59), 12, 30, true},
      {"not seen since the history began", std::nullopt, 12, 89, true},
      {"never called", std::nullopt, 0, 89, false},
      {"a damaged negative count", std::nullopt, -3, 89, false},
      {"a clock that went back: no negative days", calendar.at(2026, 4, 6, 3), 12, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int64_t away = rules.daysAway(c.lastSeen);
    EXPECT_EQ(away, c.daysAway);
    EXPECT_EQ(rules.isQuiet(c.calls, away), c.quiet);
  }
  // A history younger than quiet_days has no one quiet but by their visits.
  const QuietRules young(days, now, calendar.at(2026, 3, 20, 3), 30);
  EXPECT_EQ(young.daysAway(std::nullopt), 15);
  EXPECT_FALSE(young.isQuiet(12, young.daysAway(std::nullopt)));
}

TEST(LastSeen, ActiveCallersAreThoseSeenWithinEachWindow) {
  ActiveCallers active;
  // Days away, today 0: the 7-day window holds today and the 6 days before.
  for (std::int64_t away : {0, 6, 7, 29, 30, 179, 180, 4000}) active.count(true, away);
  active.count(false, 0);  // not seen since the history began: not active
  static_assert(kActiveWindows == std::array<int, 3>{7, 30, 180});
  EXPECT_EQ(active.counts(), (std::array<std::int64_t, 3>{2, 4, 6}));
}

}  // namespace
}  // namespace mervo
