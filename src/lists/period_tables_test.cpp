#include "lists/period_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/top_records.h"

namespace mervo {
namespace {

using top_test::entries;
using top_test::everyoneCounted;

constexpr std::int32_t kOrdinaryUser = 10;

TEST(PeriodTablesTest, TheCpsListTakesOnlyThoseWhoCalledInThePeriod) {
  const InclusionRule everyone(everyoneCounted());
  PeriodTables tables(4);
  // Each has a CPS; only Ann and Cy called in the period. Bob posted and
  // Di uploaded without a call counted in it (their calls were before).
  tables.offer(1, "Ann", kOrdinaryUser, {.calls = 2, .cpsNow = 900}, everyone);
  tables.offer(2, "Bob", kOrdinaryUser, {.messages = 4, .cpsNow = 3000}, everyone);
  tables.offer(3, "Cy", kOrdinaryUser, {.calls = 1, .cpsNow = 1200}, everyone);
  tables.offer(4, "Di", kOrdinaryUser, {.ulFiles = 1, .ulKBytes = 80, .cpsNow = 2500}, everyone);
  EXPECT_EQ(entries(tables.list(TopListKey::topcps)), "Cy 1200|Ann 900");
  // Their other gains count as ever.
  EXPECT_EQ(entries(tables.list(TopListKey::toppost)), "Bob 4");
  EXPECT_EQ(entries(tables.list(TopListKey::topulf)), "Di 1 80");
  EXPECT_EQ(entries(tables.list(TopListKey::topcall)), "Ann 2|Cy 1");
}

TEST(PeriodTablesTest, ListsHoldOnlyGainsAboveZeroAndNoEmptyRows) {
  const InclusionRule everyone(everyoneCounted());
  // Twelve users who did nothing in the period (where the all-time callers
  // list would show ten empty rows), one whose totals went down.
  PeriodTables tables(13);
  for (std::int64_t record = 1; record <= 12; ++record) {
    tables.offer(record, "U" + std::to_string(record), kOrdinaryUser, {}, everyone);
  }
  tables.offer(13, "Low", kOrdinaryUser, {.calls = -1, .dlFiles = -3, .dlKBytes = -9, .cpsNow = 500},
               everyone);
  for (const TopListFacts& facts : kTopLists) {
    SCOPED_TRACE(facts.stem);
    EXPECT_EQ(entries(tables.list(facts.key)), "");
  }
}

TEST(PeriodTablesTest, UsersLeftOutOfAListAreNotInItsPeriodList) {
  ListRunSetup setup = everyoneCounted();
  setup.flagChar[2 * pairOf(TopListKey::topcps)] = '0';
  const InclusionRule rule(setup);
  PeriodTables tables(2);
  tables.offer(1, "SysOp", 255, {.calls = 5, .cpsNow = 4000}, rule);
  tables.offer(2, "Ann", kOrdinaryUser, {.calls = 1, .cpsNow = 700}, rule);
  EXPECT_EQ(entries(tables.list(TopListKey::topcps)), "Ann 700");
  EXPECT_EQ(entries(tables.list(TopListKey::topcall)), "SysOp 5|Ann 1");
}

}  // namespace
}  // namespace mervo
