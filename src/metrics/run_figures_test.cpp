#include "metrics/run_figures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace mervo {
namespace {

TEST(RunFiguresTest, TakesTheTotalsWithKilobytesAsBytes) {
  const FigureTotals totals{{Figure::calls, 100},   {Figure::ulFiles, 2},           {Figure::dlFiles, 4},
                            {Figure::ulKBytes, 12}, {Figure::dlKBytes, 3000000000}, {Figure::messages, 9}};
  const MetricsFigures f = runFigures(3, totals);
  EXPECT_EQ(f.users, 3);
  EXPECT_EQ(f.calls, 100);
  EXPECT_EQ(f.ulFiles, 2);
  EXPECT_EQ(f.dlFiles, 4);
  EXPECT_EQ(f.ulBytes, 12 * 1024);
  EXPECT_EQ(f.dlBytes, std::int64_t{3000000000} * 1024);
  EXPECT_EQ(f.messages, 9);
  EXPECT_FALSE(f.history);
}

TEST(RunFiguresTest, BytesBeyondSixtyFourBitsStandAtTheLimit) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t kilobytes, bytes;
  } cases[] = {
      {kMost / 1024, kMost / 1024 * 1024},
      {kMost / 1024 + 1, kMost},
      {-(kMost / 1024), -(kMost / 1024) * 1024},
      {-(kMost / 1024) - 1, -kMost},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kilobytes);
    EXPECT_EQ(runFigures(0, {{Figure::ulKBytes, c.kilobytes}}).ulBytes, c.bytes);
    EXPECT_EQ(runFigures(0, {{Figure::dlKBytes, c.kilobytes}}).dlBytes, c.bytes);
  }
}

TEST(RunFiguresTest, HistoryGivesWhatItRecordedSinceItBeganAndItsActiveUsers) {
  BoardHistoryView view;
  view.recordedSinceStart[Figure::calls] = 9000;
  view.recordedSinceStart[Figure::ulFiles] = 40;
  view.recordedSinceStart[Figure::dlFiles] = 500;
  view.recordedSinceStart[Figure::ulKBytes] = 40;
  view.recordedSinceStart[Figure::dlKBytes] = std::int64_t{5000000000};
  view.recordedSinceStart[Figure::messages] = 77;
  view.activeUsers = {3, 8, 15};
  const HistoryFigures f = historyFigures(view);
  EXPECT_EQ(f.calls, 9000);
  EXPECT_EQ(f.ulFiles, 40);
  EXPECT_EQ(f.dlFiles, 500);
  EXPECT_EQ(f.ulBytes, 40 * 1024);
  EXPECT_EQ(f.dlBytes, std::int64_t{5000000000} * 1024);
  EXPECT_EQ(f.activeUsers, (std::array<std::int64_t, 3>{3, 8, 15}));
}

}  // namespace
}  // namespace mervo
