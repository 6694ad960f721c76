#include "history/history_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "history/calendar_days.h"
#include "history/history_store.h"
#include "history/sqlite_database.h"
#include "testing/fixed_calendar.h"
#include "testing/memory_file_system.h"
#include "testing/scratch_folder.h"
#include "testing/top_records.h"

namespace mervo {
namespace {

using top_test::makeRecord;

struct Ran {
  BoardHistoryView view;
  std::vector<std::string> notes;
};

// Runs the history's part of a list run over `users` at `time`; returns its
// view and notes.
Ran runWith(MemoryFileSystem& fs, const ScratchFolder& disk, const LocalCalendar& calendar, std::int64_t time,
            const std::vector<UserRecord>& users, const HistorySettings& settings) {
  const InclusionRule rule(top_test::everyoneCounted());
  HistoryRun history(fs, settings, HistoryClock{calendar, time, disk.path(), {}}, [] { return 0; });
  history.beginPass(static_cast<std::int64_t>(users.size()));
  TopTables tables(static_cast<std::int64_t>(users.size()), kAllTimeLists);
  for (std::size_t i = 0; i < users.size(); ++i) {
    tables.offer(static_cast<std::int64_t>(i + 1), users[i], rule);
    history.offer(static_cast<std::int64_t>(i + 1), users[i], rule);
  }
  commitTogether(history.writePeriodLists(fs));
  history.record(tables);
  return {history.view(), history.notes()};
}

BoardHistoryView runAt(MemoryFileSystem& fs, const ScratchFolder& disk, const LocalCalendar& calendar,
                       std::int64_t time, const std::vector<UserRecord>& users) {
  HistorySettings settings;
  settings.periods = {Period::Week};
  return runWith(fs, disk, calendar, time, users, settings).view;
}

// "Ann 3, Bo 1": a list's entries as names and first figures.
std::string entriesOf(const std::vector<RankedEntry>& entries) {
  std::string text;
  for (const RankedEntry& entry : entries) {
    text += (text.empty() ? "" : ", ") + entry.name + " " + std::to_string(entry.figures.front());
  }
  return text;
}

// A Tornado tree in memory, its history on a real disk.
struct BoardTree {
  BoardTree() {
    fs.addDirectory("/bbs/mervo");
    fs.changeDirectory("/bbs");
    std::filesystem::create_directory(disk.file("mervo"));
  }

  MemoryFileSystem fs;
  ScratchFolder disk;
};

// A board's tree and a calendar with no daylight saving.
struct HistoryRunTest : ::testing::Test, BoardTree {
  static UserRecord user(const char* name, int calls) {
    return makeRecord(name, Figures{{Figure::calls, calls}});
  }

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

TEST_F(HistoryRunTest, CallsBetweenRunsDaysApartAreSpreadOverTheDaysByTheTime) {
  runAt(fs, disk, calendar, calendar.at(2026, 12, 21, 3), {user("Ann", 1)});
  // Monday 03:00 to Thursday 03:00: 21, 24, 24 and 3 hours of 72.
  const BoardHistoryView view = runAt(fs, disk, calendar, calendar.at(2026, 12, 24, 3), {user("Ann", 10)});
  ASSERT_EQ(view.callsPerDay.size(), 30u);
  const DailyCalls* days = &view.callsPerDay[25];
  EXPECT_EQ(days[0].date, (LocalDate{2026, 12, 20}));
  EXPECT_EQ(days[0].calls, std::nullopt);  // before the history began
  EXPECT_FALSE(days[0].estimated);
  // 2.625, 3, 3 and 0.375: the odd call goes to the largest remainder.
  const std::optional<std::int64_t> shares[] = {3, 3, 3, 0};
  for (int day = 0; day < 4; ++day) {
    SCOPED_TRACE(day);
    EXPECT_EQ(days[1 + day].calls, shares[day]);
    EXPECT_TRUE(days[1 + day].estimated);
  }
  EXPECT_EQ(view.callsPerDay.front().calls, std::nullopt);
  EXPECT_EQ(view.firstRun.epoch, calendar.at(2026, 12, 21, 3));
  EXPECT_EQ(view.recordedSinceStart[Figure::calls], 9);
}

TEST_F(HistoryRunTest, APeriodsFirstRunHasEveryEntryNewAndTheViewTellsGainsAndLastSeen) {
  runAt(fs, disk, calendar, calendar.at(2026, 12, 23, 3), {user("Ann", 1), user("Bo", 1)});
  BoardHistoryView view =
      runAt(fs, disk, calendar, calendar.at(2026, 12, 24, 3), {user("Ann", 5), user("Bo", 3)});
  EXPECT_EQ(entriesOf(view.periods[1].lists[0]), "Ann 4, Bo 2");
  EXPECT_EQ(view.periods[1].lists[0][0].movement, Movement::New);  // the week's first list
  view = runAt(fs, disk, calendar, calendar.at(2026, 12, 25, 3), {user("Ann", 6), user("Bo", 3)});
  EXPECT_EQ(view.periods[1].lists[0][0].movement, Movement::Same);
  EXPECT_EQ(view.periods[1].gained[Figure::calls], 5 + 2);
  EXPECT_EQ(view.periods[0].gained[Figure::calls], 6 + 3);  // all time: the board's totals
  ASSERT_TRUE(view.periods[1].lists[0][1].lastSeen.has_value());
  EXPECT_EQ(view.periods[1].lists[0][1].lastSeen->epoch,
            calendar.at(2026, 12, 24, 3));  // Bo's calls last rose then
  // Monday: a new week, the same users on top, and all of them new to it.
  view = runAt(fs, disk, calendar, calendar.at(2026, 12, 28, 3), {user("Ann", 8), user("Bo", 4)});
  EXPECT_EQ(entriesOf(view.periods[1].lists[0]), "Ann 2, Bo 1");
  for (const RankedEntry& entry : view.periods[1].lists[0]) EXPECT_EQ(entry.movement, Movement::New);
  EXPECT_EQ(view.periods[0].lists[0][0].movement, Movement::Same);  // all time goes on
  ASSERT_TRUE(view.periods[1].start.has_value());
  EXPECT_EQ(view.periods[1].start->epoch, calendar.at(2026, 12, 28));
  EXPECT_EQ(view.periods[1].since->epoch, calendar.at(2026, 12, 25, 3));
}

TEST_F(HistoryRunTest, UsersKeepTheirGainsWhenTheFileIsPackedOrSorted) {
  const std::int64_t monday = calendar.at(2026, 12, 21, 3);
  runAt(fs, disk, calendar, monday, {user("Ann", 10), user("Bo", 20), user("Cy", 30), user("Dee", 40)});
  runAt(fs, disk, calendar, monday + 86400,
        {user("Ann", 11), user("Bo", 20), user("Cy", 32), user("Dee", 40)});
  struct Case {
    const char* what;
    std::vector<UserRecord> users;
    const char* week;
  };
  const Case cases[] = {
      // Bo deleted and the file packed: Cy and Dee move up a slot.
      {"packed", {user("Ann", 11), user("Cy", 32), user("Dee", 41)}, "Cy 2, Ann 1, Dee 1"},
      {"sorted the other way", {user("Dee", 41), user("Cy", 32), user("Ann", 11)}, "Cy 2, Dee 1, Ann 1"},
      {"shifted by a newcomer",
       {user("Eve", 1), user("Dee", 41), user("Cy", 33), user("Ann", 11)},
       "Cy 3, Eve 1, Dee 1, Ann 1"},
  };
  std::int64_t time = monday + 2 * 86400;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BoardHistoryView view = runAt(fs, disk, calendar, time, c.users);
    EXPECT_EQ(entriesOf(view.periods[1].lists[0]), c.week);
    time += 3600;
  }
  // Cy's calls last rose at the run of Tuesday and, after the move, at the last.
  const BoardHistoryView view =
      runAt(fs, disk, calendar, time, {user("Dee", 41), user("Cy", 33), user("Ann", 11)});
  ASSERT_EQ(view.periods[1].lists[0][0].name, "Cy");
  EXPECT_EQ(view.periods[1].lists[0][0].lastSeen->epoch, time - 3600);
  EXPECT_EQ(view.periods[1].lists[0].back().lastSeen->epoch, monday + 86400);  // Ann
}

// A user whose record moved is found among the older states by name, not
// by the name's hash alone: these two names share the hash they are
// looked up by.
TEST_F(HistoryRunTest, AMovedUserIsFoundByNameAmongNamesOfTheSameHash) {
  const std::int64_t monday = calendar.at(2026, 12, 21, 3);
  runAt(fs, disk, calendar, monday, {user("User 94149", 10), user("User 173410", 20)});
  runAt(fs, disk, calendar, monday + 86400, {user("User 94149", 11), user("User 173410", 22)});
  const BoardHistoryView view =
      runAt(fs, disk, calendar, monday + 2 * 86400, {user("User 173410", 25), user("User 94149", 12)});
  EXPECT_EQ(entriesOf(view.periods[1].lists[0]), "User 173410 5, User 94149 2");
}

// A clock that was ahead, or is behind: the runs dated after now fold into
// the run being made, and the periods move on with the right time.
TEST_F(HistoryRunTest, RunsDatedAfterNowFoldIntoThisRunAndThePeriodsMoveOn) {
  const std::int64_t day = 86400;
  const std::int64_t monday = calendar.at(2026, 12, 21, 3);
  const std::int64_t far = calendar.at(2100, 1, 1);
  struct Step {
    std::int64_t time;
    int calls;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;  // Ann's calls at each run
    std::size_t notes;        // on the last run
    const char* named;        // the run ahead the note names
    const char* week;         // the week's callers at the last run
  };
  const Case cases[] = {
      {"ahead", {{monday, 1}, {far, 3}, {monday + day, 4}}, 1, "2100-01-01 00:00", "Ann 3"},
      {"behind",
       {{monday, 1}, {monday + day, 2}, {monday + 2 * day, 4}, {monday + day + 3600, 5}},
       1,
       "2026-12-23 03:00",
       "Ann 4"},
      {"far ahead, then right again",
       {{monday, 1}, {far, 3}, {monday + day, 4}, {monday + 2 * day, 6}},
       0,
       "",
       "Ann 5"},
      {"several runs ahead",
       {{monday, 1}, {far, 2}, {far + day, 3}, {monday + day, 7}},
       1,
       "2100-01-02 00:00",
       "Ann 6"},
      {"begun ahead", {{far, 1}, {monday, 2}, {monday + day, 4}}, 0, "", "Ann 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoardTree board;
    HistorySettings settings;
    settings.periods = {Period::Week};
    Ran ran;
    for (const Step& step : c.steps)
      ran = runWith(board.fs, board.disk, calendar, step.time, {user("Ann", step.calls)}, settings);
    ASSERT_EQ(ran.notes.size(), c.notes);
    if (c.notes > 0) {
      EXPECT_NE(ran.notes[0].find(c.named), std::string::npos) << ran.notes[0];
      EXPECT_NE(ran.notes[0].find(isoDate(calendar.dateOf(c.steps.back().time))), std::string::npos);
    }
    EXPECT_EQ(entriesOf(ran.view.periods[1].lists[0]), c.week);
    // Nothing the folded runs set stays dated after now: not the history's
    // beginning, not a user's last-seen time.
    EXPECT_LE(ran.view.firstRun.epoch, c.steps.back().time);
    for (const RankedEntry& entry : ran.view.periods[0].lists[0]) {
      ASSERT_TRUE(entry.lastSeen.has_value());
      EXPECT_LE(entry.lastSeen->epoch, c.steps.back().time);
    }
    // No run dated after the last is left to count from.
    HistoryStore store(board.disk.file("mervo/history.db"), [] { return false; });
    for (const StoredRun& run : store.runs()) EXPECT_LE(run.time, c.steps.back().time);
    EXPECT_EQ(store.runs().back().time, c.steps.back().time);
  }
}

TEST_F(HistoryRunTest, TheBoardsRecordsAreKeptAsRunsCome) {
  HistorySettings settings;
  settings.periods = {Period::Day};
  const std::int64_t monday = calendar.at(2026, 12, 21, 3);
  runWith(fs, disk, calendar, monday, {user("Ann", 0), user("Bo", 0)}, settings);
  Ran ran = runWith(fs, disk, calendar, monday + 17 * 3600, {user("Ann", 5), user("Bo", 0)}, settings);
  ASSERT_TRUE(ran.view.records.dayHolder.has_value());
  EXPECT_EQ(ran.view.records.dayHolder->name, "Ann");
  EXPECT_TRUE(ran.view.records.dayHolder->setNow);
  ran = runWith(fs, disk, calendar, monday + 86400, {user("Ann", 6), user("Bo", 1)}, settings);
  const BoardRecords& records = ran.view.records;
  struct Expected {
    const char* what;
    const std::optional<BoardRecord>& record;
    std::int64_t value;
    LocalDate date;
    bool setNow;
  };
  const Expected expected[] = {
      {"best day: Monday's 5 stands", records.bestDay, 5, {2026, 12, 21}, false},
      {"best week: 7 so far", records.bestWeek, 7, {2026, 12, 21}, true},
      {"best month", records.bestMonth, 7, {2026, 12, 1}, true},
      {"the day's holder: Ann's 5 of Monday", records.dayHolder, 5, {2026, 12, 21}, false},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.what);
    ASSERT_TRUE(e.record.has_value());
    EXPECT_EQ(e.record->value, e.value);
    EXPECT_EQ(e.record->date, e.date);
    EXPECT_EQ(e.record->setNow, e.setNow);
  }
  EXPECT_EQ(records.dayHolder->name, "Ann");
}

// keep_days counts local days from their first second: on a day of 25 or
// 23 hours, and with a run exactly at the keep point, the state at the run
// the day counts from stays, and nothing older than the keep point does.
TEST_F(HistoryRunTest, KeepDaysCountsCalendarDaysWhateverTheirLength) {
  const FixedCalendar winter(3600);
  const FixedCalendar summer(7200);
  struct Case {
    const char* what;
    FixedCalendar calendar;
    std::vector<std::int64_t> runs;  // Ann calls once more at each; the last is now
    std::size_t keptFrom;            // the run the keep point falls on
  };
  // Sunday 2027-10-31 is 25 hours long there, 2027-03-28 23.
  const FixedCalendar autumn(7200, {{summer.at(2027, 10, 31, 3), 3600}});
  const FixedCalendar spring(3600, {{winter.at(2027, 3, 28, 2), 7200}});
  const Case cases[] = {
      {"a 25-hour day",
       autumn,
       // 24 hours before now is Sunday 01:30, after the second run.
       {autumn.at(2027, 10, 30, 3), autumn.at(2027, 10, 31, 0, 45), autumn.at(2027, 10, 31, 23, 30),
        autumn.at(2027, 11, 1, 0, 30)},
       0},
      {"a 23-hour day",
       spring,
       // 24 hours before now is Saturday 23:30, before the second run.
       {spring.at(2027, 3, 27, 3), spring.at(2027, 3, 27, 23, 45), spring.at(2027, 3, 28, 12),
        spring.at(2027, 3, 29, 0, 30)},
       1},
      {"a run at the keep point",
       winter,
       {winter.at(2027, 1, 9, 3), winter.at(2027, 1, 10), winter.at(2027, 1, 10, 12),
        winter.at(2027, 1, 11, 0, 30)},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoardTree board;
    HistorySettings settings;
    settings.periods = {Period::Day};
    settings.keepDays = 1;
    Ran ran;
    int calls = 0;
    for (std::int64_t time : c.runs)
      ran = runWith(board.fs, board.disk, c.calendar, time, {user("Ann", ++calls)}, settings);
    // The day began between the last two runs: one call since.
    EXPECT_EQ(entriesOf(ran.view.periods[1].lists[0]), "Ann 1");
    SqliteDatabase raw(board.disk.file("mervo/history.db"), [] { return false; });
    const std::int64_t keptFrom = static_cast<std::int64_t>(c.keptFrom) + 1;
    // The state at the keep point's run stays, the older ones go.
    EXPECT_EQ(raw.integer("SELECT min(to_run) FROM slot_state"), keptFrom + 1);
    EXPECT_EQ(raw.integer("SELECT min(from_run) FROM slot_state"), keptFrom);
  }
}

}  // namespace
}  // namespace mervo
