#include "history/board_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace mervo {
namespace {

constexpr std::int64_t kDay = 86400;

TEST(BoardRecords, OnlyARunADayOrLessAfterTheOneBeforeCounts) {
  EXPECT_FALSE(callsCountForRecords(std::nullopt, 5 * kDay));
  EXPECT_TRUE(callsCountForRecords(4 * kDay, 5 * kDay));
  EXPECT_TRUE(callsCountForRecords(5 * kDay - 60, 5 * kDay));
  EXPECT_FALSE(callsCountForRecords(4 * kDay - 1, 5 * kDay));
}

RecordMark mark(std::int64_t value, LocalDate date, std::string name = "") {
  return {value, date, std::move(name)};
}

TEST(BoardRecords, RunsAddUpByDayWeekAndMonthAndARecordStandsUntilBeaten) {
  // Monday 2027-02-22 to Monday 2027-03-01; weeks from Monday.
  const LocalDate feb = {2027, 2, 1};
  const LocalDate mar = {2027, 3, 1};
  const LocalDate week8 = {2027, 2, 22};
  const LocalDate week9 = {2027, 3, 1};
  struct Step {
    const char* what;
    RecordedCalls run;
    RecordsSet set;
    RecordBook after;
  };
  const LocalDate d22 = {2027, 2, 22}, d23 = {2027, 2, 23}, d28 = {2027, 2, 28};
  const std::vector<Step> steps = {
      {"nothing gained: no record at 0",
       {d22, week8, feb, 0, std::nullopt},
       {},
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt, mark(0, d22), mark(0, week8), mark(0, feb)}},
      {"the first calls set every record",
       {d22, week8, feb, 7, mark(3, d22, "Ann")},
       {true, true, true, true},
       {mark(7, d22), mark(7, week8), mark(7, feb), mark(3, d22, "Ann"), mark(7, d22), mark(7, week8),
        mark(7, feb)}},
      {"a second run the same day adds to the day",
       {d22, week8, feb, 2, mark(4, d22, "Ann")},
       {true, true, true, true},
       {mark(9, d22), mark(9, week8), mark(9, feb), mark(4, d22, "Ann"), mark(9, d22), mark(9, week8),
        mark(9, feb)}},
      {"a smaller day: the week and month grow, the day's record stands",
       {d23, week8, feb, 5, mark(4, d23, "Bob")},
       {false, true, true, false},
       {mark(9, d22), mark(14, week8), mark(14, feb), mark(4, d22, "Ann"), mark(5, d23), mark(14, week8),
        mark(14, feb)}},
      {"a tie leaves the older record",
       {d28, week8, feb, 9, mark(4, d28, "Cy")},
       {false, true, true, false},
       {mark(9, d22), mark(23, week8), mark(23, feb), mark(4, d22, "Ann"), mark(9, d28), mark(23, week8),
        mark(23, feb)}},
      {"a new week and a new month start again from 0",
       {week9, week9, mar, 10, mark(6, week9, "Dee")},
       {true, false, false, true},
       {mark(10, week9), mark(23, week8), mark(23, feb), mark(6, week9, "Dee"), mark(10, week9),
        mark(10, week9), mark(10, mar)}},
  };
  RecordBook book;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const RecordsSet set = addRecordedCalls(book, step.run);
    EXPECT_EQ(set.day, step.set.day);
    EXPECT_EQ(set.week, step.set.week);
    EXPECT_EQ(set.month, step.set.month);
    EXPECT_EQ(set.holder, step.set.holder);
    EXPECT_EQ(book, step.after);
  }
  const BoardRecords shown = recordsOf(book, {true, false, false, true});
  ASSERT_TRUE(shown.bestDay && shown.bestWeek && shown.bestMonth && shown.dayHolder);
  EXPECT_EQ(shown.bestDay->value, 10);
  EXPECT_TRUE(shown.bestDay->setNow);
  EXPECT_EQ(shown.bestWeek->date, week8);
  EXPECT_FALSE(shown.bestWeek->setNow);
  EXPECT_EQ(shown.dayHolder->name, "Dee");
  EXPECT_FALSE(recordsOf(RecordBook{}, {}).bestDay);
}

}  // namespace
}  // namespace mervo
