#include "history/history_stage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "history/history_run.h"
#include "lists/top_tables.h"
#include "testing/fixed_calendar.h"
#include "testing/memory_file_system.h"
#include "testing/scratch_folder.h"
#include "testing/top_records.h"

namespace mervo {
namespace {

using top_test::makeRecord;

constexpr std::int64_t kDay = 86400;

// SysOp and CoSysOp left out of some lists, so that the rule the stage
// copies has something to say.
InclusionRule someLeftOut() {
  ListRunSetup setup = top_test::everyoneCounted();
  setup.flagChar[0] = '0';
  setup.flagChar[3] = '0';
  setup.flagChar[8] = '0';
  return InclusionRule(setup);
}

// The board on night `night`: `count` users, every seventh one calling
// more each night, some renamed or gone, and from night 3 on the file
// packed (the first user deleted) so that everyone below moved a slot.
std::vector<UserRecord> boardOn(int night, int count) {
  std::vector<UserRecord> users;
  for (int i = night >= 3 ? 1 : 0; i < count; ++i) {
    const bool active = i % 7 == night % 7;
    const int calls = 10 + i % 50 + (active ? night * (1 + i % 5) : 0);
    std::string name = "User " + std::to_string(i);
    if (night >= 2 && i % 997 == 0) name = "Renamed " + std::to_string(i);
    const auto access = static_cast<std::uint16_t>(i % 101 == 0 ? 255 : i % 103 == 0 ? 200 : 10);
    users.push_back(makeRecord(name,
                               Figures{{Figure::calls, calls},
                                       {Figure::ulFiles, active ? night + i % 3 : i % 4},
                                       {Figure::dlFiles, i % 9},
                                       {Figure::ulKBytes, active ? night * 100 + i % 1000 : i % 1000},
                                       {Figure::dlKBytes, i % 2000},
                                       {Figure::messages, active ? i % 17 + night : i % 17},
                                       {Figure::cps, 1000 + i % 3000}},
                               access));
  }
  return users;
}

// A Tornado tree in memory with its history on a real disk; each night
// goes through the history straight or through a stage.
struct Board {
  Board() {
    fs.addDirectory("/bbs/mervo");
    fs.changeDirectory("/bbs");
    std::filesystem::create_directory(disk.file("mervo"));
    settings.periods = {Period::Week, Period::Month};
  }

  // The files the night wrote, in the memory tree.
  std::map<std::string, std::string> night(std::int64_t time, const std::vector<UserRecord>& users,
                                           bool staged) {
    const InclusionRule rule = someLeftOut();
    HistoryRun history(fs, settings, HistoryClock{calendar, time, disk.path(), {}}, [] { return 0; });
    const auto total = static_cast<std::int64_t>(users.size());
    TopTables tables(total, kAllTimeLists);
    std::optional<HistoryStage> stage;
    if (staged) {
      stage.emplace(history, total, rule);
    } else {
      history.beginPass(total);
    }
    for (std::int64_t slot = 1; slot <= total; ++slot) {
      const UserRecord& user = users[static_cast<std::size_t>(slot - 1)];
      tables.offer(slot, user, rule);
      if (stage) {
        stage->offer(slot, user);
      } else {
        history.offer(slot, user, rule);
      }
    }
    if (stage) stage->finish();
    auto files = history.writePeriodLists(fs);
    for (auto& file : history.writeQuietLists(fs)) files.push_back(std::move(file));
    commitTogether(files);
    history.record(tables);
    std::map<std::string, std::string> written = fs.files();
    written["gained by week"] = std::to_string(history.view().periods.at(1).gained[Figure::calls]);
    for (const std::int64_t active : history.view().activeUsers)
      written["active users"] += std::to_string(active) + " ";
    return written;
  }

  const FixedCalendar calendar{0};
  HistorySettings settings{};
  MemoryFileSystem fs;
  ScratchFolder disk;
};

// The same nights, one board's through the stage, the other's straight:
// every list and figure the same, night by night. Thousands of users make
// several blocks; the nights take in a first run, a file packed, renames,
// a week and a month passing.
TEST(HistoryStageTest, NightsThroughTheStageWriteWhatTheScansOwnThreadWrites) {
  struct Night {
    int night;
    std::int64_t days;  // after the first
  };
  const Night nights[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 10}, {5, 40}};
  Board straight;
  Board staged;
  const std::int64_t monday = straight.calendar.at(2026, 12, 21, 3);
  for (const Night& n : nights) {
    SCOPED_TRACE("night " + std::to_string(n.night));
    const std::vector<UserRecord> users = boardOn(n.night, 9000);
    const std::int64_t time = monday + n.days * kDay;
    const auto expected = straight.night(time, users, false);
    const auto got = staged.night(time, users, true);
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [path, bytes] : expected) {
      SCOPED_TRACE(path);
      ASSERT_TRUE(got.count(path));
      EXPECT_EQ(got.at(path), bytes);
    }
  }
}

// A night of no users, and of fewer than a block.
TEST(HistoryStageTest, APassOfNoUsersOrOfFewerThanABlockEndsAsTheStraightOne) {
  for (const int count : {0, 1, 5}) {
    SCOPED_TRACE(count);
    Board straight;
    Board staged;
    const std::int64_t monday = straight.calendar.at(2026, 12, 21, 3);
    for (int night = 0; night < 2; ++night) {
      const std::vector<UserRecord> users = boardOn(night, count);
      EXPECT_EQ(staged.night(monday + night * kDay, users, true),
                straight.night(monday + night * kDay, users, false));
    }
  }
}

// The history's read failing on the stage's thread is thrown on the
// scan's, the same error as the straight pass throws, at the latest at
// finish().
TEST(HistoryStageTest, AFailedReadOfTheHistoryComesBackAsTheStraightPassTellsIt) {
  auto failureOf = [](bool staged) -> std::string {
    Board board;
    board.settings.periods = {Period::Week};
    const std::int64_t monday = board.calendar.at(2026, 12, 21, 3);
    board.night(monday, boardOn(0, 50), false);
    HistoryRun history(board.fs, board.settings,
                       HistoryClock{board.calendar, monday + kDay, board.disk.path(), {}}, [] { return 0; });
    // Another program ruins the file between the history's open and the scan.
    board.disk.write("mervo/history.db", std::string(8192, 'x'));
    const InclusionRule rule = someLeftOut();
    const std::vector<UserRecord> users = boardOn(1, 5000);
    try {
      if (staged) {
        HistoryStage stage(history, static_cast<std::int64_t>(users.size()), rule);
        for (std::size_t i = 0; i < users.size(); ++i)
          stage.offer(static_cast<std::int64_t>(i + 1), users[i]);
        stage.finish();
      } else {
        history.beginPass(static_cast<std::int64_t>(users.size()));
        for (std::size_t i = 0; i < users.size(); ++i)
          history.offer(static_cast<std::int64_t>(i + 1), users[i], rule);
      }
    } catch (const RunError& error) {
      return std::to_string(error.number()) + " " + error.what() + " " + error.facts().path;
    }
    return "no failure";
  };
  const std::string straight = failureOf(false);
  EXPECT_NE(straight, "no failure");
  EXPECT_EQ(failureOf(true), straight);
}

// A scan that ends early (a signal, a failed read of users.tor) drops the
// stage with blocks still queued: it stops without offering them, and the
// history stays as it was, for the next night to count from.
TEST(HistoryStageTest, AStageDroppedInThePassStopsAndLeavesTheHistoryAsItWas) {
  Board dropped;
  Board untouched;
  const std::int64_t monday = dropped.calendar.at(2026, 12, 21, 3);
  for (Board* board : {&dropped, &untouched}) board->night(monday, boardOn(0, 3000), false);
  {
    HistoryRun history(dropped.fs, dropped.settings,
                       HistoryClock{dropped.calendar, monday + kDay, dropped.disk.path(), {}},
                       [] { return 0; });
    const std::vector<UserRecord> users = boardOn(1, 20000);
    HistoryStage stage(history, 30000, someLeftOut());
    for (std::size_t i = 0; i < users.size(); ++i) stage.offer(static_cast<std::int64_t>(i + 1), users[i]);
  }
  const std::vector<UserRecord> users = boardOn(2, 3000);
  EXPECT_EQ(dropped.night(monday + 2 * kDay, users, true), untouched.night(monday + 2 * kDay, users, true));
}

}  // namespace
}  // namespace mervo
