#include "base/figures.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace mervo {
namespace {

TEST(FiguresTest, TheFiguresGivenAreSetAndTheOthersZero) {
  constexpr Figures figures{{Figure::calls, 7}, {Figure::cps, -3}};
  for (Figure figure : kFigures) {
    SCOPED_TRACE(static_cast<int>(figure));
    const std::int32_t expected = figure == Figure::calls ? 7 : figure == Figure::cps ? -3 : 0;
    EXPECT_EQ(figures[figure], expected);
  }
  EXPECT_EQ(Figures{}, (Figures{{Figure::messages, 0}}));
  EXPECT_NE(figures, Figures{});
}

TEST(FiguresTest, KFiguresHoldsEachFigureOnceInItsOrder) {
  for (int i = 0; i < kFigureCount; ++i) EXPECT_EQ(indexOf(kFigures[static_cast<std::size_t>(i)]), i);
}

TEST(FiguresTest, TotalsHoldSumsPastThirtyTwoBits) {
  FigureTotals totals;
  for (int i = 0; i < 3; ++i) totals[Figure::dlKBytes] += 2147483647;
  EXPECT_EQ(totals[Figure::dlKBytes], 3 * std::int64_t{2147483647});
}

}  // namespace
}  // namespace mervo
