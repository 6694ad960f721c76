#include "history/history_files.h"

#include <gtest/gtest.h>

namespace mervo {
namespace {

TEST(HistoryFiles, EachPeriodHasSevenListsBesideTheAllTimeOnesThenTheQuietListsAndTheHistoryComesLast) {
  EXPECT_EQ(periodListPaths(Period::Day),
            (std::vector<std::string>{"mervo/topcalld.lst", "mervo/topcpsd.lst", "mervo/topdlfd.lst",
                                      "mervo/topdlkbd.lst", "mervo/toppostd.lst", "mervo/topulfd.lst",
                                      "mervo/topulkbd.lst"}));
  HistorySettings settings;
  settings.periods = {Period::Week, Period::Year};
  const std::vector<std::string> paths = historyFilePaths(settings);
  ASSERT_EQ(paths.size(), 17u);
  EXPECT_EQ(paths.front(), "mervo/topcallw.lst");
  EXPECT_EQ(paths[6], "mervo/topulkbw.lst");
  EXPECT_EQ(paths[7], "mervo/topcally.lst");
  EXPECT_EQ(paths[13], "mervo/topulkby.lst");
  EXPECT_EQ(paths[14], "mervo/topquiet.lst");
  EXPECT_EQ(paths[15], "mervo/unseen.lst");
  EXPECT_EQ(paths.back(), "mervo/history.db");
  EXPECT_EQ(historyListPaths(settings), std::vector<std::string>(paths.begin(), paths.end() - 1));
  EXPECT_EQ(historyFilePaths(HistorySettings{}),
            (std::vector<std::string>{"mervo/topquiet.lst", "mervo/unseen.lst", "mervo/history.db"}));
}

}  // namespace
}  // namespace mervo
