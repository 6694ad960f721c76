#include "lists/top_tables.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "testing/top_records.h"

namespace mervo {
namespace {

using top_test::entries;
using top_test::everyoneCounted;
using top_test::makeRecord;

TopTables offerAll(const std::vector<UserRecord>& records, const ListRunSetup& setup) {
  TopTables tables(static_cast<std::int64_t>(records.size()), kAllTimeLists);
  for (std::size_t i = 0; i < records.size(); ++i)
    tables.offer(static_cast<std::int64_t>(i + 1), records[i], setup);
  return tables;
}

TEST(TopTablesTest, EachTableTakesItsFieldsAndEntryCondition) {
  const std::vector<UserRecord> records = {
      makeRecord("Ann", {{Figure::calls, 3},
                         {Figure::ulFiles, 2},
                         {Figure::dlFiles, 0},
                         {Figure::ulKBytes, 0},
                         {Figure::dlKBytes, 120},
                         {Figure::messages, 0},
                         {Figure::cps, 1500}}),
      makeRecord("Bob", {{Figure::calls, 0},
                         {Figure::ulFiles, 0},
                         {Figure::dlFiles, 4},
                         {Figure::ulKBytes, 50},
                         {Figure::dlKBytes, 0},
                         {Figure::messages, 7},
                         {Figure::cps, 0}}),
      // A damaged record: negative counts enter no table but the callers'.
      makeRecord("Cy", {{Figure::calls, -2},
                        {Figure::ulFiles, -1},
                        {Figure::dlFiles, -1},
                        {Figure::ulKBytes, -1},
                        {Figure::dlKBytes, -1},
                        {Figure::messages, -5},
                        {Figure::cps, -1}}),
  };
  TopTables tables = offerAll(records, everyoneCounted());
  EXPECT_EQ(entries(tables.list(TopListKey::topcall)), "Ann 3|Bob 0|Cy -2");
  EXPECT_EQ(entries(tables.list(TopListKey::topdlf)), "Bob 4 0");
  EXPECT_EQ(entries(tables.list(TopListKey::topdlkb)), "Ann 120 0");
  EXPECT_EQ(entries(tables.list(TopListKey::topulf)), "Ann 2 0");
  EXPECT_EQ(entries(tables.list(TopListKey::topulkb)), "Bob 50 0");
  EXPECT_EQ(entries(tables.list(TopListKey::toppost)), "Bob 7");
  EXPECT_EQ(entries(tables.list(TopListKey::topcps)), "Ann 1500");

  EXPECT_EQ(tables.list(TopListKey::topcall).rowCount(), 3);
  for (TopListKey key : {TopListKey::topdlf, TopListKey::topdlkb, TopListKey::topulf, TopListKey::topulkb,
                         TopListKey::toppost, TopListKey::topcps}) {
    EXPECT_EQ(tables.list(key).rowCount(), 1);
  }
}

TEST(TopTablesTest, EachTableUsesItsOwnPair) {
  const Figures everything{{Figure::calls, 9},    {Figure::ulFiles, 9},  {Figure::dlFiles, 9},
                           {Figure::ulKBytes, 9}, {Figure::dlKBytes, 9}, {Figure::messages, 9},
                           {Figure::cps, 9}};
  for (TopListKey off : kWriteOrder) {
    for (bool coSysop : {false, true}) {
      SCOPED_TRACE(::testing::Message()
                   << "pair " << static_cast<int>(off) << (coSysop ? " coSysop" : " sysop"));
      ListRunSetup setup = everyoneCounted();
      setup.flagChar[2 * pairOf(off) + (coSysop ? 1 : 0)] = '0';
      // The statistics pair is no concern of the lists.
      setup.flagChar[0] = setup.flagChar[1] = '0';
      TopTables tables = offerAll({makeRecord("Sys", everything, 255), makeRecord("Co", everything, 200),
                                   makeRecord("User", everything, 10)},
                                  setup);
      for (TopListKey key : kWriteOrder) {
        SCOPED_TRACE(::testing::Message() << "list " << static_cast<int>(key));
        const bool threeColumns = tables.list(key).threeColumns();
        const std::string value = threeColumns ? " 9 9" : " 9";
        std::string expected;
        if (key != off || coSysop) expected += "Sys" + value + "|";
        if (key != off || !coSysop) expected += "Co" + value + "|";
        expected += "User" + value;
        // The empty row ranks as 0 calls, below the users with 9.
        if (key == off && key == TopListKey::topcall) expected += "| ";
        EXPECT_EQ(entries(tables.list(key)), expected);
      }
    }
  }
}

TEST(TopTablesTest, SysOpLeftOutOfCallersLeavesAnEmptyRow) {
  ListRunSetup setup = everyoneCounted();
  setup.flagChar[2 * pairOf(TopListKey::topcall)] = '0';
  TopTables tables = offerAll({makeRecord("SysOp", {{Figure::calls, 50}, {Figure::cps, 900}}, 255),
                               makeRecord("Ann", {{Figure::calls, 5}}), makeRecord("Bob", {}),
                               makeRecord("Cy", {}), makeRecord("Di", {})},
                              setup);
  EXPECT_EQ(entries(tables.list(TopListKey::topcall)), "Ann 5| |Bob 0|Cy 0|Di 0");
  EXPECT_EQ(tables.list(TopListKey::topcall).topRows()[1].rowNumber, 1);
  EXPECT_EQ(entries(tables.list(TopListKey::topcps)), "SysOp 900");
}

TEST(TopTablesTest, EqualNamesStayTwoRows) {
  TopTables tables = offerAll({makeRecord("Ann", {{Figure::calls, 2}, {Figure::messages, 1}}),
                               makeRecord("Ann", {{Figure::calls, 2}, {Figure::messages, 1}})},
                              everyoneCounted());
  EXPECT_EQ(entries(tables.list(TopListKey::topcall)), "Ann 2|Ann 2");
  EXPECT_EQ(entries(tables.list(TopListKey::toppost)), "Ann 1|Ann 1");
}

TEST(TopTablesTest, NoRecordsGiveEmptyTables) {
  TopTables tables(0, kAllTimeLists);
  for (TopListKey key : kWriteOrder) {
    SCOPED_TRACE(static_cast<int>(key));
    EXPECT_EQ(tables.list(key).rowCount(), 0);
    EXPECT_TRUE(tables.list(key).topRows().empty());
  }
}

TEST(TopTablesTest, ThreeColumnListsPairTheirFields) {
  TopTables tables = offerAll(
      {makeRecord(
           "Ann",
           {{Figure::ulFiles, 3}, {Figure::dlFiles, 5}, {Figure::ulKBytes, 300}, {Figure::dlKBytes, 100}}),
       makeRecord(
           "Bob",
           {{Figure::ulFiles, 3}, {Figure::dlFiles, 5}, {Figure::ulKBytes, 700}, {Figure::dlKBytes, 900}})},
      everyoneCounted());
  EXPECT_EQ(entries(tables.list(TopListKey::topdlf)), "Bob 5 900|Ann 5 100");
  EXPECT_EQ(entries(tables.list(TopListKey::topdlkb)), "Bob 900 5|Ann 100 5");
  EXPECT_EQ(entries(tables.list(TopListKey::topulf)), "Bob 3 700|Ann 3 300");
  EXPECT_EQ(entries(tables.list(TopListKey::topulkb)), "Bob 700 3|Ann 300 3");
}

constexpr std::int32_t kOrdinaryUser = 10;

// The same offers to the all-time tables and to a period's: only the
// callers list and the CPS list tell them apart.
TEST(TopTablesTest, TheOptionsSetTheCallersRowsAndWhoEntersTheCpsList) {
  ListRunSetup setup = everyoneCounted();
  setup.flagChar[2 * pairOf(TopListKey::topcall)] = '0';  // the SysOp left out of the callers
  const InclusionRule rule(setup);
  const struct Case {
    const char* what;
    TopTablesOptions options;
    const char* callers;
    const char* cps;
  } cases[] = {
      {"all time", kAllTimeLists, " |Bob 0|Ann -1", "Bob 3000|SysOp 2000|Ann 900"},
      {"a period", kPeriodLists, "", "SysOp 2000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TopTables tables(3, c.options);
    tables.offer(1, "SysOp", 255, {{Figure::calls, 4}, {Figure::cps, 2000}}, rule);
    tables.offer(2, "Bob", kOrdinaryUser, {{Figure::messages, 2}, {Figure::cps, 3000}}, rule);
    tables.offer(3, "Ann", kOrdinaryUser, {{Figure::calls, -1}, {Figure::cps, 900}}, rule);
    EXPECT_EQ(entries(tables.list(TopListKey::topcall)), c.callers);
    EXPECT_EQ(entries(tables.list(TopListKey::topcps)), c.cps);
    // The other lists rank alike.
    EXPECT_EQ(entries(tables.list(TopListKey::toppost)), "Bob 2");
  }
}

TEST(TopTablesTest, APeriodsCpsListTakesOnlyThoseWhoCalledInIt) {
  const InclusionRule everyone(everyoneCounted());
  TopTables tables(4, kPeriodLists);
  // Each offers the CPS now; only Ann and Cy called in the period. Bob posted and
  // Di uploaded without a call counted in it (their calls were before).
  tables.offer(1, "Ann", kOrdinaryUser, {{Figure::calls, 2}, {Figure::cps, 900}}, everyone);
  tables.offer(2, "Bob", kOrdinaryUser, {{Figure::messages, 4}, {Figure::cps, 3000}}, everyone);
  tables.offer(3, "Cy", kOrdinaryUser, {{Figure::calls, 1}, {Figure::cps, 1200}}, everyone);
  tables.offer(4, "Di", kOrdinaryUser, {{Figure::ulFiles, 1}, {Figure::ulKBytes, 80}, {Figure::cps, 2500}},
               everyone);
  EXPECT_EQ(entries(tables.list(TopListKey::topcps)), "Cy 1200|Ann 900");
  // Their other gains count as ever.
  EXPECT_EQ(entries(tables.list(TopListKey::toppost)), "Bob 4");
  EXPECT_EQ(entries(tables.list(TopListKey::topulf)), "Di 1 80");
  EXPECT_EQ(entries(tables.list(TopListKey::topcall)), "Ann 2|Cy 1");
}

TEST(TopTablesTest, APeriodsListsHoldOnlyGainsAboveZeroAndNoEmptyRows) {
  const InclusionRule everyone(everyoneCounted());
  // Twelve users who did nothing in the period (where the all-time callers
  // list would show ten empty rows), one whose totals went down.
  TopTables tables(13, kPeriodLists);
  for (std::int64_t record = 1; record <= 12; ++record) {
    tables.offer(record, "U" + std::to_string(record), kOrdinaryUser, {}, everyone);
  }
  tables.offer(13, "Low", kOrdinaryUser,
               {{Figure::calls, -1}, {Figure::dlFiles, -3}, {Figure::dlKBytes, -9}, {Figure::cps, 500}},
               everyone);
  for (const TopListFacts& facts : kTopLists) {
    SCOPED_TRACE(facts.stem);
    EXPECT_EQ(entries(tables.list(facts.key)), "");
  }
}

TEST(TopTablesTest, UsersLeftOutOfAListAreNotInItsPeriodList) {
  ListRunSetup setup = everyoneCounted();
  setup.flagChar[2 * pairOf(TopListKey::topcps)] = '0';
  const InclusionRule rule(setup);
  TopTables tables(2, kPeriodLists);
  tables.offer(1, "SysOp", 255, {{Figure::calls, 5}, {Figure::cps, 4000}}, rule);
  tables.offer(2, "Ann", kOrdinaryUser, {{Figure::calls, 1}, {Figure::cps, 700}}, rule);
  EXPECT_EQ(entries(tables.list(TopListKey::topcps)), "Ann 700");
  EXPECT_EQ(entries(tables.list(TopListKey::topcall)), "SysOp 5|Ann 1");
}

}  // namespace
}  // namespace mervo
