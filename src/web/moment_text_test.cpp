#include "web/moment_text.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace mervo {
namespace {

TEST(MomentTextTest, Rfc3339AtTheBoardsOffsetNamesTheVeryInstant) {
  struct Case {
    std::int64_t epoch;
    std::int32_t offset;
    const char* text;
    LocalDate date;
  } cases[] = {
      {0, 0, "1970-01-01T00:00:00+00:00", {1970, 1, 1}},
      {-1, 0, "1969-12-31T23:59:59+00:00", {1969, 12, 31}},
      {0, -12600, "1969-12-31T20:30:00-03:30", {1969, 12, 31}},
      {0, 19800, "1970-01-01T05:30:00+05:30", {1970, 1, 1}},
      {1804546500, 3600, "2027-03-08T23:55:00+01:00", {2027, 3, 8}},
      {1798067405, 3600, "2026-12-24T00:10:05+01:00", {2026, 12, 24}},
      // The local date is a year on from UTC's.
      {1798759800, 3600, "2027-01-01T00:30:00+01:00", {2027, 1, 1}},
      {1798759800, -36000, "2026-12-31T13:30:00-10:00", {2026, 12, 31}},
      // Leap days, the last second of one at a half-hour offset.
      {1835456400, -18000, "2028-02-29T12:00:00-05:00", {2028, 2, 29}},
      {1709231399, 19800, "2024-02-29T23:59:59+05:30", {2024, 2, 29}},
      {1709231399 + 1, 19800, "2024-03-01T00:00:00+05:30", {2024, 3, 1}},
      {951782400, 0, "2000-02-29T00:00:00+00:00", {2000, 2, 29}},
      {1798759800, 50400, "2027-01-01T13:30:00+14:00", {2027, 1, 1}},
      {1798759800, 20700, "2027-01-01T05:15:00+05:45", {2027, 1, 1}},
      // An offset with seconds (Amsterdam's before 1937) is cut to whole
      // minutes, and the local time with it.
      {0, 1172, "1970-01-01T00:19:00+00:19", {1970, 1, 1}},
      {0, -1172, "1969-12-31T23:41:00-00:19", {1969, 12, 31}},
      // What only a damaged history could hold stays within what RFC 3339
      // can write.
      {INT64_MAX, 0, "9999-12-30T23:59:59+00:00", {9999, 12, 30}},
      {INT64_MIN, 0, "0000-01-02T00:00:00+00:00", {0, 1, 2}},
      {0, INT32_MAX, "1970-01-01T23:59:00+23:59", {1970, 1, 1}},
      {0, INT32_MIN, "1969-12-31T00:01:00-23:59", {1969, 12, 31}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const BoardMoment moment{c.epoch, c.offset};
    EXPECT_EQ(rfc3339(moment), c.text);
    EXPECT_EQ(localDateOf(moment), c.date);
  }
}

TEST(MomentTextTest, ThePagesOlderFormKeepsTheOffsetWithoutAColon) {
  const BoardMoment madeAt{1798067405, 3600};
  EXPECT_EQ(dateTimeText(madeAt, 'T', OffsetForm::Plain), "2026-12-24T00:10:05+0100");
  EXPECT_EQ(dateTimeText(madeAt, ' ', OffsetForm::Plain), "2026-12-24 00:10:05+0100");
  EXPECT_EQ(dateTimeText({0, -12600}, ' ', OffsetForm::Plain), "1969-12-31 20:30:00-0330");
}

TEST(MomentTextTest, ShortFormNamesTheWeekdayAndTheYearOnlyWhenItIsAnother) {
  const BoardMoment now{1798164000, 7200};  // Fri 25 Dec 2026 04:00 at +02:00
  struct Case {
    BoardMoment moment;
    const char* text;
  } cases[] = {
      {{1797804000, 7200}, "Mon 21 Dec 00:00"},
      {{1797803700, 7200}, "Sun 20 Dec 23:55"},
      {{1796076000, 7200}, "Tue 1 Dec 00:00"},
      {{1798164000, 7200}, "Fri 25 Dec 04:00"},
      {{1798759800, 3600}, "Fri 1 Jan 2027 00:30"},
      {{1709231399, 19800}, "Thu 29 Feb 2024 23:59"},
      {{0, 0}, "Thu 1 Jan 1970 00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shortMomentText(c.moment, now), c.text);
  }
}

TEST(MomentTextTest, DatesShortAndLong) {
  struct Case {
    LocalDate date;
    const char* month;
    const char* iso;
    const char* monthDay;
  } cases[] = {
      {{2026, 12, 1}, "December 2026", "2026-12", "12-01"},
      {{2027, 1, 31}, "January 2027", "2027-01", "01-31"},
      {{2028, 2, 29}, "February 2028", "2028-02", "02-29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iso);
    EXPECT_EQ(monthText(c.date), c.month);
    EXPECT_EQ(isoMonth(c.date), c.iso);
    EXPECT_EQ(monthDayText(c.date), c.monthDay);
  }
}

}  // namespace
}  // namespace mervo
