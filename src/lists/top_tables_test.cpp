#include "lists/top_tables.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "testing/top_records.h"

namespace mervo {
namespace {

using top_test::Counts;
using top_test::entries;
using top_test::everyoneCounted;
using top_test::makeRecord;

TopTables offerAll(const std::vector<UserRecord>& records, const ListRunSetup& setup) {
  TopTables tables(static_cast<std::int64_t>(records.size()));
  for (std::size_t i = 0; i < records.size(); ++i)
    tables.offer(static_cast<std::int64_t>(i + 1), records[i], setup);
  return tables;
}

TEST(TopTablesTest, EachTableTakesItsFieldsAndEntryCondition) {
  const std::vector<UserRecord> records = {
      makeRecord("Ann", {.calls = 3,
                         .ulFiles = 2,
                         .dlFiles = 0,
                         .ulKBytes = 0,
                         .dlKBytes = 120,
                         .messages = 0,
                         .cps = 1500}),
      makeRecord(
          "Bob",
          {.calls = 0, .ulFiles = 0, .dlFiles = 4, .ulKBytes = 50, .dlKBytes = 0, .messages = 7, .cps = 0}),
      // A damaged record: negative counts enter no table but the callers'.
      makeRecord("Cy", {.calls = -2,
                        .ulFiles = -1,
                        .dlFiles = -1,
                        .ulKBytes = -1,
                        .dlKBytes = -1,
                        .messages = -5,
                        .cps = -1}),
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
  const Counts everything{
      .calls = 9, .ulFiles = 9, .dlFiles = 9, .ulKBytes = 9, .dlKBytes = 9, .messages = 9, .cps = 9};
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
  TopTables tables =
      offerAll({makeRecord("SysOp", {.calls = 50, .cps = 900}, 255), makeRecord("Ann", {.calls = 5}),
                makeRecord("Bob", {}), makeRecord("Cy", {}), makeRecord("Di", {})},
               setup);
  EXPECT_EQ(entries(tables.list(TopListKey::topcall)), "Ann 5| |Bob 0|Cy 0|Di 0");
  EXPECT_EQ(tables.list(TopListKey::topcall).topRows()[1].rowNumber, 1);
  EXPECT_EQ(entries(tables.list(TopListKey::topcps)), "SysOp 900");
}

TEST(TopTablesTest, EqualNamesStayTwoRows) {
  TopTables tables = offerAll(
      {makeRecord("Ann", {.calls = 2, .messages = 1}), makeRecord("Ann", {.calls = 2, .messages = 1})},
      everyoneCounted());
  EXPECT_EQ(entries(tables.list(TopListKey::topcall)), "Ann 2|Ann 2");
  EXPECT_EQ(entries(tables.list(TopListKey::toppost)), "Ann 1|Ann 1");
}

TEST(TopTablesTest, NoRecordsGiveEmptyTables) {
  TopTables tables(0);
  for (TopListKey key : kWriteOrder) {
    SCOPED_TRACE(static_cast<int>(key));
    EXPECT_EQ(tables.list(key).rowCount(), 0);
    EXPECT_TRUE(tables.list(key).topRows().empty());
  }
}

TEST(TopTablesTest, ThreeColumnListsPairTheirFields) {
  TopTables tables =
      offerAll({makeRecord("Ann", {.ulFiles = 3, .dlFiles = 5, .ulKBytes = 300, .dlKBytes = 100}),
                makeRecord("Bob", {.ulFiles = 3, .dlFiles = 5, .ulKBytes = 700, .dlKBytes = 900})},
               everyoneCounted());
  EXPECT_EQ(entries(tables.list(TopListKey::topdlf)), "Bob 5 900|Ann 5 100");
  EXPECT_EQ(entries(tables.list(TopListKey::topdlkb)), "Bob 900 5|Ann 100 5");
  EXPECT_EQ(entries(tables.list(TopListKey::topulf)), "Bob 3 700|Ann 3 300");
  EXPECT_EQ(entries(tables.list(TopListKey::topulkb)), "Bob 700 3|Ann 300 3");
}

}  // namespace
}  // namespace mervo
