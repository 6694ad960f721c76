#include "history/quiet_lists.h"

#include <gtest/gtest.h>

#include "history/history_files.h"
#include "lists/top_list_files.h"
#include "testing/fixed_calendar.h"
#include "testing/memory_file_system.h"

namespace mervo {
namespace {

constexpr std::int64_t kHour = 3600;

class QuietListsTest : public ::testing::Test {
 protected:
  FixedCalendar calendar_{kHour};
  const std::int64_t firstRun_ = calendar_.at(2026, 9, 1, 3);
};

TEST_F(QuietListsTest, TopQuietRanksByCallsAndShowsTheDaysAway) {
  QuietLists lists(20, 30, firstRun_);
  // Slot order; equal calls keep it, as in the callers list.
  lists.add(2, "Ann", 40, calendar_.at(2026, 11, 1, 3), 63, true);
  lists.add(3, "SysOp", 900, std::nullopt, 124, false);  // left out by the callers list's flags
  lists.add(5, "Bob", 75, std::nullopt, 124, true);
  lists.add(9, "Cy", 40, calendar_.at(2026, 12, 2, 3), 32, true);
  for (int slot = 10; slot < 20; ++slot) lists.add(slot, "Dee", 1, std::nullopt, 124, true);
  std::string expected = "Bob\r\n124\r\nAnn\r\n63\r\nCy\r\n32\r\n";
  for (int i = 0; i < 7; ++i) expected += "Dee\r\n124\r\n";
  EXPECT_EQ(topListBytes(lists.topList()), expected);

  const std::vector<QuietUser> top = lists.topUsers(calendar_);
  ASSERT_EQ(top.size(), 10u);
  EXPECT_EQ(top[0].slot, 5);
  EXPECT_EQ(top[0].name, "Bob");
  EXPECT_EQ(top[0].calls, 75);
  EXPECT_FALSE(top[0].lastSeen);
  EXPECT_EQ(top[0].daysQuiet, 124);
  EXPECT_EQ(top[1].lastSeen, (BoardMoment{calendar_.at(2026, 11, 1, 3), static_cast<std::int32_t>(kHour)}));
  EXPECT_EQ(top[9].slot, 16);
}

TEST_F(QuietListsTest, UnseenListsEveryQuietUserLongestAwayFirst) {
  QuietLists lists(100, 30, firstRun_);
  lists.add(2, "Ann", 40, calendar_.at(2026, 11, 1, 3), 63, true);
  lists.add(3, "SysOp", 900, std::nullopt, 124, false);
  lists.add(5, std::string("B\x94rje", 5), 75, std::nullopt, 124, true);  // code page 437 bytes as they are
  lists.add(17, "Cy", 40, calendar_.at(2026, 11, 1, 3), 63, true);
  lists.add(99, "A name of all thirty-six characters!", 1234567890, calendar_.at(2026, 10, 2, 23, 30), 93,
            true);
  EXPECT_EQ(lists.unseenBytes(calendar_),
            "  Slot  Name                                    Calls  Last seen\r\n"
            "     3  SysOp                                     900  before 2026-09-01\r\n"
            "     5  B\x94rje                                      75  before 2026-09-01\r\n"
            "    99  A name of all thirty-six characters!  1234567890  2026-10-02\r\n"
            "     2  Ann                                        40  2026-11-01\r\n"
            "    17  Cy                                         40  2026-11-01\r\n"
            "5 users not seen for 30 days or more\r\n");
  EXPECT_EQ(QuietLists(100, 45, firstRun_).unseenBytes(calendar_),
            "  Slot  Name                                    Calls  Last seen\r\n"
            "0 users not seen for 45 days or more\r\n");
  QuietLists one(100, 30, firstRun_);
  one.add(4, "Ann", 1, std::nullopt, 30, true);
  EXPECT_NE(one.unseenBytes(calendar_).find("\r\n1 user not seen for 30 days or more\r\n"),
            std::string::npos);
}

TEST_F(QuietListsTest, BothFilesAreWrittenForTheCallerToCommit) {
  MemoryFileSystem fs;
  fs.addDirectory("mervo");
  // Enough users for unseen.lst to be written in several pieces.
  QuietLists lists(20001, 30, firstRun_);
  lists.add(1, "Ann", 40, std::nullopt, 31, true);
  for (int slot = 2; slot <= 20001; ++slot)
    lists.add(slot, "Bo", 1, calendar_.at(2026, 10, 1 + slot % 20), 40, false);
  auto files = writeQuietLists(lists, calendar_, fs);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_FALSE(fs.exists(kQuietListPath));
  for (auto& file : files) file->commit();
  EXPECT_EQ(fs.contents(kQuietListPath), "Ann\r\n31\r\n");
  const std::string unseen = fs.contents(kUnseenListPath);
  EXPECT_GT(unseen.size(), std::size_t{1} << 20);
  EXPECT_EQ(unseen, lists.unseenBytes(calendar_));
  EXPECT_EQ(unseen.find("\r\n     1  Ann "), unseen.find("\r\n"));  // not seen since the first run: first
  EXPECT_NE(unseen.find("\r\n20001 users not seen for 30 days or more\r\n"), std::string::npos);
}

}  // namespace
}  // namespace mervo
