#include "history/history_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/fixed_calendar.h"
#include "testing/memory_file_system.h"
#include "testing/scratch_folder.h"
#include "testing/top_records.h"

namespace mervo {
namespace {

using top_test::Counts;
using top_test::makeRecord;

// Runs the history's part of a list run over `users` at `time`; returns its view.
BoardHistoryView runAt(MemoryFileSystem& fs, const ScratchFolder& disk, const LocalCalendar& calendar,
                       std::int64_t time, const std::vector<UserRecord>& users) {
  HistorySettings settings;
  settings.periods = {Period::Week};
  const InclusionRule rule(top_test::everyoneCounted());
  HistoryRun history(fs, settings, HistoryClock{calendar, time, disk.path()}, [] { return 0; });
  history.beginPass(static_cast<std::int64_t>(users.size()));
  TopTables tables(static_cast<std::int64_t>(users.size()));
  for (std::size_t i = 0; i < users.size(); ++i) {
    tables.offer(static_cast<std::int64_t>(i + 1), users[i], rule);
    history.offer(static_cast<std::int64_t>(i + 1), users[i], rule);
  }
  commitTogether(history.writePeriodLists(fs));
  history.record(tables);
  return history.view();
}

// A Tornado tree in memory, its history on a real disk, and a calendar
// with no daylight saving.
struct HistoryRunTest : ::testing::Test {
  HistoryRunTest() {
    fs.addDirectory("/bbs/mervo");
    fs.changeDirectory("/bbs");
    std::filesystem::create_directory(disk.file("mervo"));
  }
  static UserRecord user(const char* name, int calls) { return makeRecord(name, Counts{.calls = calls}); }

  MemoryFileSystem fs;
  ScratchFolder disk;
  const FixedCalendar calendar{0};
};

TEST_F(HistoryRunTest, TheViewGivesEachEntrysMovementTheFirstDayAndTheCallsPerDay) {
  // Wednesday, then Thursday, then Friday: the history began inside the week.
  runAt(fs, disk, calendar, calendar.at(2026, 12, 23, 4), {user("Ann", 9), user("Bo", 5), user("Cy", 1)});
  runAt(fs, disk, calendar, calendar.at(2026, 12, 24, 4), {user("Ann", 9), user("Bo", 8), user("Cy", 1)});
  const BoardHistoryView view = runAt(fs, disk, calendar, calendar.at(2026, 12, 25, 4),
                                      {user("Ann", 9), user("Bo", 12), user("Dee", 2)});

  ASSERT_EQ(view.periods.size(), 2u);
  EXPECT_EQ(view.periods[0].key, "all");
  EXPECT_EQ(view.periods[1].key, "week");
  ASSERT_TRUE(view.periods[1].since.has_value());
  EXPECT_EQ(view.periods[1].since->epoch, calendar.at(2026, 12, 23, 4));
  const std::vector<RankedEntry>& allCalls = view.periods[0].lists[0];  // the callers list
  ASSERT_EQ(allCalls.size(), 3u);
  struct Expected {
    const char* name;
    Movement movement;
    int places;
  };
  const Expected expected[] = {
      {"Bo", Movement::Up, 1}, {"Ann", Movement::Down, 1}, {"Dee", Movement::New, 0}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(allCalls[i].name, expected[i].name);
    EXPECT_EQ(allCalls[i].movement, expected[i].movement);
    EXPECT_EQ(allCalls[i].places, expected[i].places);
  }
  // The week's callers: Bo gained 7, Dee took Cy's slot with 2.
  const std::vector<RankedEntry>& weekCalls = view.periods[1].lists[0];
  ASSERT_EQ(weekCalls.size(), 2u);
  EXPECT_EQ(weekCalls[0].figures, std::vector<std::int64_t>{7});
  EXPECT_EQ(weekCalls[0].movement, Movement::Same);
  EXPECT_EQ(weekCalls[1].name, "Dee");
  EXPECT_EQ(fs.contents("/bbs/mervo/topcallw.lst"), "Bo\r\n7\r\nDee\r\n2\r\n");

  ASSERT_EQ(view.callsPerDay.size(), 30u);
  EXPECT_EQ(view.callsPerDay.back().date, (LocalDate{2026, 12, 25}));
  EXPECT_EQ(view.callsPerDay.back().calls, 4 + 2);  // Bo's 4 and the new Dee's 2
  EXPECT_EQ(view.callsPerDay[28].calls, 3);         // Thursday: Bo's 3
  EXPECT_EQ(view.callsPerDay[27].calls, 0);         // the first run saw no calls between runs
  EXPECT_EQ(view.callsPerDay.front().date, (LocalDate{2026, 11, 26}));
}

TEST_F(HistoryRunTest, ANewcomersCallsCountOnTheDayOfTheRunThatSawThem) {
  runAt(fs, disk, calendar, calendar.at(2026, 12, 24, 4), {user("Ann", 9)});
  // Eve's record is appended to users.tor; a damaged count adds nothing.
  const BoardHistoryView view = runAt(fs, disk, calendar, calendar.at(2026, 12, 25, 4),
                                      {user("Ann", 10), user("Eve", 3), user("Odd", -5)});
  ASSERT_EQ(view.callsPerDay.size(), 30u);
  EXPECT_EQ(view.callsPerDay.back().calls, 1 + 3);
}

}  // namespace
}  // namespace mervo
