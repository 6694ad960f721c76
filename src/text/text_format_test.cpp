#include "text/text_format.h"

#include <gtest/gtest.h>

#include "base/run_error.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

// The smallest 64-bit value is among the cases because its digits have no positive counterpart in
// the type.
TEST(NumberText, WritesDigitsWithSignOnlyWhenNegative) {
  struct Case {
    std::int64_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {65535, "65535"},
      {-1, "-1"},
      {-2147483648LL, "-2147483648"},
      {2147483647, "2147483647"},
      {INT64_MIN, "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(numberText(c.value), c.text);
  }
}

// Covers where reading stops and what is skipped. Blanks inside a decimal number are passed over,
// so "1 2" is 12, but after "&H" they end the number, so "&H 1" is 0. A sign, a point or a prefix
// without digits gives 0 as well.
TEST(NumericValue, ReadsTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},        {"12", 12},        {"-5", -5},     {"Y", 0},      {" 7", 7},    {"3x", 3},
      {"1 2", 12},    {"&H1F", 31},      {"&h1f", 31},   {"&17", 15},   {"&O17", 15}, {"&o7", 7},
      {"1E3", 1000},  {"1d3", 1000},     {"10.5", 10.5}, {"-", 0},      {"+", 0},     {".", 0},
      {"\t\n 4", 4},  {"1 2 . 5", 12.5}, {"1\r2", 12},   {"2E-1", 0.2}, {"5E", 5},    {"&H 1", 0},
      {"1.2.3", 1.2}, {"- 3", -3},       {"0", 0},       {"01", 1},     {"&", 0},     {"&HZ", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(numericValue(c.text), c.value);
  }
}

// Halves go to the even neighbour: 2.5 falls to 2 while 3.5 rises to 4. Both ends of the 32-bit
// range must still pass.
TEST(Rounding, NearestIsHalfToEven) {
  struct Case {
    double value;
    std::int32_t rounded;
  } cases[] = {{2.5, 2},
               {3.5, 4},
               {10.5, 10},
               {11.5, 12},
               {-2.5, -2},
               {0.4, 0},
               {65535, 65535},
               {2147483647.0, 2147483647},
               {-2147483648.0, INT32_MIN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(roundToInt32(c.value), c.rounded);
  }
}

TEST(Rounding, OutOfRangeIsOverflow) {
  for (double value : {2147483648.0, -2147483649.0, 1e300, numericValue("1E999")}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(errorOf([&] { roundToInt32(value); }), kOverflow);
  }
}

TEST(Trim, RemovesOnlyBlanks) {
  EXPECT_EQ(trim("  a b  "), "a b");
  // Tabs stay, although numericValue skips them before a number.
  EXPECT_EQ(trim("\ta\t"), "\ta\t");
  EXPECT_EQ(trim("   "), "");
  EXPECT_EQ(trimLeft("  a "), "a ");
  EXPECT_EQ(trimRight("  a "), "  a");
}

TEST(ZonedWriter, PadsToTheNextZoneAlwaysAtLeastOneBlank) {
  struct Case {
    const char* label;
    // Blanks expected after the label. " Files UpLoaded" has 15 characters, one into the second
    // zone, so 13 are left to column 28.
    std::size_t padding;
  } cases[] = {{"Name", 10}, {"Organization", 2}, {" Files UpLoaded", 13}, {"12345678901234", 14}, {"", 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ZonedWriter w;
    w.putZoned(c.label);
    EXPECT_EQ(w.bytes(), std::string(c.label) + std::string(c.padding, ' '));
  }
}

TEST(ZonedWriter, ControlBytesDoNotCountAndLinesEndWithCrLf) {
  ZonedWriter w;
  w.putZoned(std::string("a\x01\x02", 3));
  // Three bytes but one column, hence 13 blanks and not 11.
  EXPECT_EQ(w.bytes(), std::string("a\x01\x02", 3) + std::string(13, ' '));
  w.endLine();
  w.endLine();
  EXPECT_EQ(w.column(), 0);
  w.put("\xB3\xC4");  // code page bytes count like any printable byte
  EXPECT_EQ(w.column(), 2);
  w.put("x\ry");
  // The CR sends the column back to 0 and only the "y" after it counts.
  EXPECT_EQ(w.column(), 1);
  EXPECT_EQ(w.take(), std::string("a\x01\x02", 3) + std::string(13, ' ') + "\r\n\r\n\xB3\xC4x\ry");
  EXPECT_EQ(w.bytes(), "");
}

TEST(ZonedWriter, EmptyZonedItemSkipsAZone) {
  ZonedWriter w;
  w.putZoned(" Users");
  w.putZoned("");
  w.put(": ");
  // Six characters and 8 blanks fill the first zone, and the empty item adds 14 more: 22 in all.
  EXPECT_EQ(w.bytes(), " Users" + std::string(22, ' ') + ": ");
}

}  // namespace
}  // namespace mervo
