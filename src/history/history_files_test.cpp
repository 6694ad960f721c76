#include "history/history_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "files/dos_name_file_system.h"
#include "lists/top_list_files.h"
#include "testing/memory_file_system.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

TEST(HistoryFiles, EachPeriodHasSevenListsBesideTheAllTimeOnesAndTheQuietListsFollow) {
  EXPECT_EQ(periodListPaths(Period::Day),
            (std::vector<std::string>{"mervo/topcalld.lst", "mervo/topcpsd.lst", "mervo/topdlfd.lst",
                                      "mervo/topdlkbd.lst", "mervo/toppostd.lst", "mervo/topulfd.lst",
                                      "mervo/topulkbd.lst"}));
  HistorySettings settings;
  settings.periods = {Period::Week, Period::Year};
  const std::vector<std::string> paths = periodListPaths(settings);
  ASSERT_EQ(paths.size(), 14u);
  EXPECT_EQ(paths.front(), "mervo/topcallw.lst");
  EXPECT_EQ(paths[6], "mervo/topulkbw.lst");
  EXPECT_EQ(paths[7], "mervo/topcally.lst");
  EXPECT_EQ(paths[13], "mervo/topulkby.lst");
  EXPECT_TRUE(periodListPaths(HistorySettings{}).empty());
  std::vector<std::string> lists = paths;
  lists.insert(lists.end(), {"mervo/topquiet.lst", "mervo/unseen.lst"});
  EXPECT_EQ(historyListPaths(settings), lists);
  EXPECT_EQ(historyListPaths(HistorySettings{}),
            (std::vector<std::string>{"mervo/topquiet.lst", "mervo/unseen.lst"}));
}

// Whatever [history] says today: a page must not take the place of the
// history, its journal, the quiet lists, or a list of any period.
TEST(HistoryFiles, TheHistorysOwnFilesAreEveryPeriodsListsTheQuietListsTheHistoryAndItsJournal) {
  const std::vector<std::string> paths = historyFilePaths();
  ASSERT_EQ(paths.size(), 4u * 7u + 2u + 2u);
  for (const char* quiet : {"mervo/topquiet.lst", "mervo/unseen.lst"})
    EXPECT_EQ(std::count(paths.begin(), paths.end(), quiet), 1) << quiet;
  for (Period period : kEveryPeriod) {
    for (TopListKey key : kWriteOrder) {
      SCOPED_TRACE(periodListPath(key, periodLetter(period)));
      EXPECT_EQ(std::count(paths.begin(), paths.end(), periodListPath(key, periodLetter(period))), 1);
    }
  }
  EXPECT_EQ(paths[paths.size() - 2], "mervo/history.db");
  EXPECT_EQ(paths.back(), "mervo/history.db-journal");
}

TEST(HistoryFiles, AnEmptyFileBesideTheHistoryIsToldAsTheSqliteShellsSlip) {
  struct Case {
    const char* what;
    std::string empty, history;  // the names in MERVO
  } cases[] = {
      {"the shell opened the lower-case name", "history.db", "HISTORY.DB"},
      {"the shell opened the upper-case name", "HISTORY.DB", "history.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem disk;
    disk.addFile("/bbs/MERVO/" + c.history, "SQLite format 3");
    disk.addFile("/bbs/MERVO/" + c.empty, "");
    disk.changeDirectory("/bbs");
    DosNameFileSystem fs(disk, "/bbs");
    const auto failure = failureOf([&] { historyFileName(fs); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number(), kPathFileAccessError);
    EXPECT_EQ(failure->facts().role, PathRole::History);
    EXPECT_EQ(failure->facts().kind, FailureKind::EmptySpellingOfHistory);
    EXPECT_EQ(failure->facts().path, "/bbs/MERVO/" + c.empty);
    EXPECT_EQ(failure->facts().otherPath, "/bbs/MERVO/" + c.history);
    EXPECT_EQ(disk.contents("/bbs/MERVO/" + c.empty), "");
  }
}

TEST(HistoryFiles, TwoHistoriesInTwoSpellingsAreLeftToTheDosNamesWords) {
  MemoryFileSystem disk;
  disk.addFile("/bbs/MERVO/HISTORY.DB", "one");
  disk.addFile("/bbs/MERVO/history.db", "two");
  disk.addFile("/bbs/MERVO/USERS.LST", "");
  disk.changeDirectory("/bbs");
  DosNameFileSystem fs(disk, "/bbs");
  const auto failure = failureOf([&] { historyFileName(fs); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number(), kPathFileAccessError);
  EXPECT_EQ(failure->facts().kind, FailureKind::TwoSpellings);
  EXPECT_EQ(failure->facts().spellings,
            (std::vector<std::string>{"/bbs/MERVO/HISTORY.DB", "/bbs/MERVO/history.db"}));

  disk.addFile("/bbs/MERVO/history.db", "");
  disk.addFile("/bbs/MERVO/HISTORY.DB", "");
  DosNameFileSystem both(disk, "/bbs");
  EXPECT_EQ(errorOf([&] { historyFileName(both); }), kPathFileAccessError);
}

TEST(HistoryFiles, TheHistorysNameIsItsSpellingOnTheDisk) {
  MemoryFileSystem disk;
  disk.addFile("/bbs/MERVO/USERS.LST", "");
  disk.changeDirectory("/bbs");
  DosNameFileSystem fs(disk, "/bbs");
  EXPECT_EQ(historyFileName(fs), "MERVO/HISTORY.DB");
  disk.addFile("/bbs/MERVO/History.Db", "SQLite format 3");
  DosNameFileSystem found(disk, "/bbs");
  EXPECT_EQ(historyFileName(found), "MERVO/History.Db");
}

}  // namespace
}  // namespace mervo
