#include "history/calendar_days.h"

#include <chrono>
#include <cstdio>

namespace mervo {

namespace {

std::chrono::year_month_day civil(const LocalDate& date) {
  return std::chrono::year{date.year} / std::chrono::month{static_cast<unsigned>(date.month)} /
         std::chrono::day{static_cast<unsigned>(date.day)};
}

}  // namespace

std::int64_t dayNumber(const LocalDate& date) {
  return std::chrono::sys_days(civil(date)).time_since_epoch().count();
}

LocalDate dateOfDayNumber(std::int64_t days) {
  const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(days))};
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

int weekdayOf(const LocalDate& date) {
  // chrono counts from Sunday; the periods count from Monday.
  return static_cast<int>((std::chrono::weekday(std::chrono::sys_days(civil(date))).c_encoding() + 6) % 7);
}

std::string isoDate(const LocalDate& date) {
  // std::format is not in every standard library the program builds with.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace mervo
