#include "history/period_rules.h"

#include <gtest/gtest.h>

#include "testing/fixed_calendar.h"

namespace mervo {
namespace {

constexpr std::int64_t kHour = 3600;

// A zone one hour east of UTC that moves to two hours at 01:00 UTC on
// 2026-03-29 and back at 01:00 UTC on 2026-10-25, as central Europe does.
FixedCalendar europe() {
  // `plain` stays at one hour, so its 02:00 is 01:00 UTC on both dates, the moment each change
  // needs. The October hour is therefore given in standard time, though summer time still holds
  // until then.
  const FixedCalendar plain(kHour);
  return FixedCalendar(kHour, {{plain.at(2026, 3, 29, 2), 2 * kHour}, {plain.at(2026, 10, 25, 2), kHour}});
}

TEST(PeriodRules, CalendarDaysCountAndNameDates) {
  EXPECT_EQ(dayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(dayNumber({2028, 3, 1}) - dayNumber({2028, 2, 28}), 2);  // a leap day between
  // Going to a day number and back must return the same date; periodStart makes this trip for a
  // week.
  EXPECT_EQ(dateOfDayNumber(dayNumber({2026, 12, 25})), (LocalDate{2026, 12, 25}));
  EXPECT_EQ(weekdayOf({2026, 12, 25}), 4);  // a Friday
  EXPECT_EQ(weekdayOf({2026, 12, 21}), 0);  // a Monday
  EXPECT_EQ(isoDate({2026, 3, 9}), "2026-03-09");
}

TEST(PeriodRules, PeriodsStartAtLocalMidnightOfTheirFirstDay) {
  const FixedCalendar calendar = europe();
  struct Case {
    const char* what;
    Period period;
    bool sunday;
    std::int64_t time;
    std::int64_t start;
  };
  // Week rows cover both first days: on Sunday 27 December a week from Monday goes back 6 days to
  // the 21st, a week from Sunday none. Other rows cross a year, a leap day or a clock change,
  // where midnight has to come from the calendar and not from a count of seconds.
  const Case cases[] = {
      {"a day, late evening", Period::Day, false, calendar.at(2026, 12, 24, 23, 59),
       calendar.at(2026, 12, 24)},
      {"a day, at its very start", Period::Day, false, calendar.at(2026, 12, 24), calendar.at(2026, 12, 24)},
      {"a week from Monday, on Friday", Period::Week, false, calendar.at(2026, 12, 25, 9),
       calendar.at(2026, 12, 21)},
      {"a week from Monday, on Sunday", Period::Week, false, calendar.at(2026, 12, 27, 9),
       calendar.at(2026, 12, 21)},
      {"a week from Monday, on Monday", Period::Week, false, calendar.at(2026, 12, 28, 0, 1),
       calendar.at(2026, 12, 28)},
      {"a week from Sunday, on Friday", Period::Week, true, calendar.at(2026, 12, 25, 9),
       calendar.at(2026, 12, 20)},
      {"a week from Sunday, on Sunday", Period::Week, true, calendar.at(2026, 12, 27, 9),
       calendar.at(2026, 12, 27)},
      {"a week across the new year", Period::Week, false, calendar.at(2027, 1, 2, 12),
       calendar.at(2026, 12, 28)},
      {"a month", Period::Month, false, calendar.at(2026, 12, 31, 23, 59), calendar.at(2026, 12, 1)},
      {"a month from a leap day", Period::Month, false, calendar.at(2028, 2, 29, 12),
       calendar.at(2028, 2, 1)},
      {"a week holding a leap day", Period::Week, false, calendar.at(2028, 3, 1, 12),
       calendar.at(2028, 2, 28)},
      {"a year", Period::Year, false, calendar.at(2026, 12, 25, 9), calendar.at(2026, 1, 1)},
      // Summer time: the day of the change is 23 hours long, and the days
      // after it start at 22:00 UTC, not 23:00.
      {"the day summer time starts", Period::Day, false, calendar.at(2026, 3, 29, 23),
       calendar.at(2026, 3, 29)},
      {"the day after it", Period::Day, false, calendar.at(2026, 3, 30, 0, 30), calendar.at(2026, 3, 30)},
      {"a week across the change", Period::Week, false, calendar.at(2026, 3, 31, 1),
       calendar.at(2026, 3, 30)},
      {"a month across the change", Period::Month, false, calendar.at(2026, 3, 31, 1),
       calendar.at(2026, 3, 1)},
      {"the day winter time returns", Period::Day, false, calendar.at(2026, 10, 25, 23),
       calendar.at(2026, 10, 25)},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, since all rows share one expectation.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(periodStart(c.period, c.time, c.sunday, calendar), c.start);
  }
  // Shows that the calendar really changes its clocks; with days of 24 hours the summer time rows
  // would test nothing special.
  EXPECT_EQ(calendar.at(2026, 3, 30) - calendar.at(2026, 3, 29), 23 * kHour);
  EXPECT_EQ(calendar.at(2026, 10, 26) - calendar.at(2026, 10, 25), 25 * kHour);
}

TEST(PeriodRules, BaselineIsTheLatestRunAtOrBeforeTheStartOrElseTheFirst) {
  struct Case {
    const char* what;
    std::vector<RecordedRun> runs;  // the run being made last
    std::int64_t start;
    std::int64_t baseline;
  };
  // In the first row run 3 (150) is the first one later than 100, so the answer is run 2. With
  // equal times the search stops at the first 150 and steps back to run 1. Where run 7 is already
  // later than the start, there is nothing to step back to and it is returned itself.
  const Case cases[] = {
      {"nightly runs", {{1, 50}, {2, 90}, {3, 150}, {4, 250}}, 100, 2},
      {"a run exactly at the start", {{1, 50}, {2, 100}, {3, 150}}, 100, 2},
      {"the run being made exactly at the start", {{1, 50}, {2, 100}}, 100, 2},
      {"missed days: the last run long before", {{1, 10}, {2, 400}}, 100, 1},
      {"runs between do not count", {{1, 10}, {2, 120}, {3, 130}, {4, 140}}, 100, 1},
      {"the history began inside the period", {{7, 120}, {8, 180}}, 100, 7},
      {"the first run of all", {{1, 120}}, 100, 1},
      {"a clock that went back: equal times", {{1, 50}, {2, 150}, {3, 150}}, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(baselineRun(c.runs, c.start).id, c.baseline);
  }
}

// Calls, files and kilobytes up and down, messages, CPS: as the record holds them.
Figures inRecordOrder(std::array<std::int32_t, kFigureCount> values) {
  Figures figures;
  for (Figure figure : kFigures) figures[figure] = values[indexOf(figure)];
  return figures;
}

TEST(PeriodRules, GainsCountFromTheBaselineOnlyForTheSameUserAndFiguresThatDidNotGoDown) {
  const SlotState before{"Ann Lee", inRecordOrder({10, 1, 2, 30, 40, 5, 1000})};
  struct Case {
    const char* what;
    const SlotState* base;
    SlotState now;
    Figures gains;
  };
  const Case cases[] = {
      {"a user who called",
       &before,
       {"Ann Lee", inRecordOrder({13, 1, 4, 30, 90, 6, 1200})},
       inRecordOrder({3, 0, 2, 0, 50, 1, 200})},
      {"nothing changed", &before, before, inRecordOrder({0, 0, 0, 0, 0, 0, 0})},
      {"a new slot",
       nullptr,
       {"Bo Ek", inRecordOrder({4, 0, 1, 0, 7, 0, 900})},
       inRecordOrder({4, 0, 1, 0, 7, 0, 900})},
      {"a slot taken over",
       &before,
       {"Bo Ek", inRecordOrder({12, 1, 3, 30, 41, 5, 900})},
       inRecordOrder({12, 1, 3, 30, 41, 5, 900})},
      {"a reset: the figures that went down count whole",
       &before,
       {"Ann Lee", inRecordOrder({2, 1, 0, 31, 0, 5, 1000})},
       inRecordOrder({2, 0, 0, 1, 0, 0, 0})},
      {"the name's case is part of it",
       &before,
       {"ANN LEE", inRecordOrder({11, 1, 2, 30, 40, 5, 1000})},
       inRecordOrder({11, 1, 2, 30, 40, 5, 1000})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(gainsSince(c.base, c.now), c.gains);
  }
}

}  // namespace
}  // namespace mervo
