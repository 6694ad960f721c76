/*
 * Converts between dates and day counts with integer arithmetic alone, and derives weekdays and
 * ISO text from them. Both conversions use years that begin in March, which puts the leap day
 * last, and eras of 400 years or 146097 days.
 */
#include "history/calendar_days.h"

#include <cstdio>

namespace mervo {

// The civil-calendar conversions of Howard Hinnant's date algorithms.
std::int64_t dayNumber(const LocalDate& date) {
  const std::int64_t year = date.year - (date.month <= 2 ? 1 : 0);
  // Division truncates toward zero, so negative years are shifted first: year -1 gives era -1 and
  // year 399 of it.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  // March counts as month 0: 1 March gives 0, 1 April 155 / 5 = 31.
  const std::int64_t dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

LocalDate dateOfDayNumber(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

int weekdayOf(const LocalDate& date) {
  // 1970-01-01 was a Thursday.
  const std::int64_t days = dayNumber(date);
  // The added 7 lifts a negative remainder: day -4 gives 6, a Sunday.
  return static_cast<int>(((days % 7) + 7 + 3) % 7);
}

std::string isoDate(const LocalDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace mervo
