#include "lists/top_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "base/run_error.h"
#include "testing/run_error_checks.h"
#include "testing/top_records.h"

namespace mervo {
namespace {

constexpr TopListOptions kTwoColumns{};
constexpr TopListOptions kThreeColumns{.threeColumns = true};
constexpr TopListOptions kCallers{.countsEveryRow = true};

using top_test::entries;

TEST(TopListTest, EqualValuesKeepRowOrder) {
  TopList list(10, kTwoColumns);
  list.add("b", 5);
  list.add("a", 7);
  list.add("c", 5);
  list.add("d", 7);
  list.add("e", 5);
  EXPECT_EQ(entries(list), "a 7|d 7|b 5|c 5|e 5");
  EXPECT_EQ(list.rowCount(), 5);
}

TEST(TopListTest, ValuesRankAsNumbers) {
  TopList list(10, kTwoColumns);
  for (std::int32_t value : {9, 10, -1, 100, 2147483647, -2147483647 - 1, 99}) list.add("u", value);
  EXPECT_EQ(entries(list), "u 2147483647|u 100|u 99|u 10|u 9|u -1|u -2147483648");
}

TEST(TopListTest, AListCanShowAnotherFigureThanItRanksBy) {
  // Ranked by the first number, shown with the second: ties in row order,
  // as the callers list has them, whatever is shown.
  TopList list(20, kTwoColumns);
  const struct {
    const char* name;
    std::int32_t ranked;
    std::int64_t shown;
  } rows[] = {{"a", 5, 90}, {"b", 9, 30}, {"c", 5, 31}, {"d", 1, 400}};
  for (const auto& row : rows) list.addShowing(row.name, row.ranked, row.shown, 0);
  EXPECT_EQ(entries(list), "b 30|a 90|c 31|d 400");
  EXPECT_EQ(list.topRows()[0].primaryValue, 9);
  for (int i = 0; i < 12; ++i) list.addShowing("e", 7, i, 0);
  EXPECT_EQ(entries(list), "b 30|e 0|e 1|e 2|e 3|e 4|e 5|e 6|e 7|e 8");
}

TEST(TopListTest, SecondaryValueBreaksTies) {
  TopList list(10, kThreeColumns);
  list.add("a", 5, 1);
  list.add("b", 5, 3);
  list.add("c", 7, 0);
  list.add("d", 5, 3);
  list.add("e", 5, -4);
  list.add("f", 4, 1000);
  EXPECT_EQ(entries(list), "c 7 0|b 5 3|d 5 3|a 5 1|e 5 -4|f 4 1000");
}

TEST(TopListTest, TwoColumnListHasNoSecondaryValue) {
  TopList list(10, kTwoColumns);
  list.add("a", 5, 1);
  list.add("b", 5, 3);
  ASSERT_EQ(list.topRows().size(), 2u);
  EXPECT_EQ(list.topRows()[0].name, "a");
  EXPECT_EQ(list.topRows()[1].secondary, "");
}

TEST(TopListTest, KeepsTheTenBestOfManyRows) {
  TopList list(1000, kThreeColumns);
  // Values 0 to 24 from row 1 on, then the same again: the two copies of
  // 24 to 20 lead, the earlier copy first.
  for (int round = 0; round < 2; ++round) {
    for (int value = 0; value < 25; ++value)
      list.add(std::string(1, static_cast<char>('a' + round)), value, 7);
  }
  EXPECT_EQ(entries(list), "a 24 7|b 24 7|a 23 7|b 23 7|a 22 7|b 22 7|a 21 7|b 21 7|a 20 7|b 20 7");
  EXPECT_EQ(list.rowCount(), 50);
  EXPECT_EQ(list.topRows()[1].rowNumber, 50);
}

TEST(TopListTest, CallersTableCountsEveryRowAndRanksUnsetRowsAsZero) {
  struct Case {
    const char* trace;
    std::int64_t capacity;
    std::vector<std::pair<std::int64_t, std::int32_t>> set;  // row number, calls
    std::string expected;
  };
  const Case cases[] = {
      {"no rows", 0, {}, ""},
      {"all unset", 3, {}, " | | "},
      {"twelve unset: ten written", 12, {}, " | | | | | | | | | "},
      {"row 1 left out", 5, {{2, 5}, {3, 0}, {4, 0}, {5, 0}}, "u2 5| |u3 0|u4 0|u5 0"},
      {"unset rows between", 6, {{1, 0}, {4, 3}, {6, 0}}, "u4 3|u1 0| | | |u6 0"},
      {"negative calls below unset rows", 3, {{1, -1}}, " | |u1 -1"},
      {"unset rows after the last set one", 15, {{1, -3}, {2, 4}}, "u2 4| | | | | | | | | "},
      {"ten with calls hide the unset rows",
       12,
       {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 7}, {8, 8}, {9, 9}, {10, 10}, {12, 12}},
       "u12 12|u10 10|u9 9|u8 8|u7 7|u5 5|u4 4|u3 3|u2 2|u1 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trace);
    TopList list(c.capacity, kCallers);
    EXPECT_EQ(list.rowCount(), c.capacity);
    for (auto [row, calls] : c.set) list.set(row, "u" + std::to_string(row), calls);
    EXPECT_EQ(entries(list), c.expected);
    EXPECT_EQ(list.rowCount(), c.capacity);
  }
}

TEST(TopListTest, UnsetRowsKeepTheirRowNumbers) {
  TopList list(4, kCallers);
  list.set(3, "c", 0);
  std::vector<std::int64_t> rows;
  for (const TopRow& row : list.topRows()) rows.push_back(row.rowNumber);
  EXPECT_EQ(rows, (std::vector<std::int64_t>{1, 2, 3, 4}));
}

TEST(TopListTest, RowsOutsideTheTableAreRefused) {
  TopList entriesTable(2, kTwoColumns);
  entriesTable.add("a", 1);
  entriesTable.add("b", 1);
  EXPECT_EQ(errorOf([&] { entriesTable.add("c", 1); }), kSubscriptOutOfRange);

  TopList callers(2, kCallers);
  EXPECT_EQ(errorOf([&] { callers.set(3, "c", 1); }), kSubscriptOutOfRange);
  callers.set(2, "b", 1);
  EXPECT_THROW(callers.set(2, "b", 1), std::invalid_argument);
  EXPECT_THROW(callers.set(1, "a", 1), std::invalid_argument);
}

}  // namespace
}  // namespace mervo
