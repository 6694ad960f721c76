#include "platform/posix_local_calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace mervo {
namespace {

// Sets TZ for one test and puts the old one back.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (old_.empty()) {
      ::unsetenv("TZ");
    } else {
      ::setenv("TZ", old_.c_str(), 1);
    }
    ::tzset();
  }

 private:
  std::string old_;
};

TEST(PosixLocalCalendar, DaysFollowTheZonesOwnClockChanges) {
  struct Case {
    const char* zone;
    LocalDate date;
    std::int64_t start;  // midnight, seconds since the epoch
    LocalDate next;
    std::int64_t hoursLong;  // until the next day's start
  };
  const Case cases[] = {
      {"UTC", {2026, 12, 25}, 1798156800, {2026, 12, 26}, 24},
      {"Europe/Berlin", {2026, 12, 25}, 1798153200, {2026, 12, 26}, 24},
      {"Europe/Berlin", {2026, 3, 29}, 1774738800, {2026, 3, 30}, 23},    // summer time begins
      {"Europe/Berlin", {2026, 10, 25}, 1792879200, {2026, 10, 26}, 25},  // and ends
      {"America/New_York", {2026, 3, 8}, 1772946000, {2026, 3, 9}, 23},
      {"America/New_York", {2028, 2, 29}, 1835413200, {2028, 3, 1}, 24},  // a leap day
      // Midnight itself is skipped here: the day begins at 01:00.
      {"America/Havana", {2026, 3, 8}, 1772946000, {2026, 3, 9}, 23},
  };
  const PosixLocalCalendar calendar;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.date.month) + "/" + std::to_string(c.date.day));
    TimeZone zone(c.zone);
    const std::int64_t start = calendar.startOf(c.date);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(calendar.dateOf(start), c.date);
    EXPECT_FALSE(calendar.dateOf(start - 1) == c.date);
    EXPECT_EQ(calendar.startOf(c.next) - start, c.hoursLong * 3600);
    // The same zone named gives the same days whatever TZ says.
    TimeZone elsewhere("Pacific/Kiritimati");
    const PosixLocalCalendar named(c.zone);
    EXPECT_EQ(named.startOf(c.date), c.start);
    EXPECT_EQ(named.dateOf(start), c.date);
    EXPECT_EQ(named.utcOffsetOf(start), PosixLocalCalendar(c.zone).utcOffsetOf(start));
    EXPECT_EQ(std::string(std::getenv("TZ")), "Pacific/Kiritimati");
  }
}

TEST(PosixLocalCalendar, KnowsTheZonesOfTheDatabaseOnly) {
  EXPECT_TRUE(timeZoneKnown("Europe/Berlin"));
  EXPECT_TRUE(timeZoneKnown("UTC"));
  for (const char* unknown :
       {"", "Europe/Nowhere", "Europe", "/etc/passwd", "../../etc/passwd", "Mars/Olympus"}) {
    SCOPED_TRACE(unknown);
    EXPECT_FALSE(timeZoneKnown(unknown));
  }
}

}  // namespace
}  // namespace mervo
