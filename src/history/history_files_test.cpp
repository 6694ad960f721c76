#include "history/history_files.h"

#include <gtest/gtest.h>

namespace mervo {
namespace {

TEST(HistoryFiles, EachPeriodHasItsFolderOfSevenListsThenTheQuietListsAndTheHistoryComesLast) {
  HistorySettings settings;
  settings.periods = {Period::Week, Period::Year};
  EXPECT_EQ(periodListFolders(settings), (std::vector<std::string>{"mervo/week", "mervo/year"}));
  const std::vector<std::string> paths = historyFilePaths(settings);
  ASSERT_EQ(paths.size(), 17u);
  EXPECT_EQ(paths.front(), "mervo/week/topcall.lst");
  EXPECT_EQ(paths[7], "mervo/year/topcall.lst");
  EXPECT_EQ(paths[13], "mervo/year/topulkb.lst");
  EXPECT_EQ(paths[14], "mervo/topquiet.lst");
  EXPECT_EQ(paths[15], "mervo/unseen.lst");
  EXPECT_EQ(paths.back(), "mervo/history.db");
  EXPECT_EQ(historyListPaths(settings), std::vector<std::string>(paths.begin(), paths.end() - 1));
  EXPECT_EQ(historyFilePaths(HistorySettings{}),
            (std::vector<std::string>{"mervo/topquiet.lst", "mervo/unseen.lst", "mervo/history.db"}));
}

}  // namespace
}  // namespace mervo
