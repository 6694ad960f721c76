#include "platform/posix_local_calendar.h"

#include <time.h>

namespace mervo {

LocalDate PosixLocalCalendar::dateOf(std::int64_t time) const {
  const time_t moment = static_cast<time_t>(time);
  tm local{};
  if (localtime_r(&moment, &local) == nullptr) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::int32_t PosixLocalCalendar::utcOffsetOf(std::int64_t time) const {
  const time_t moment = static_cast<time_t>(time);
  tm local{};
  if (localtime_r(&moment, &local) == nullptr) return 0;
  return static_cast<std::int32_t>(local.tm_gmtoff);
}

std::int64_t PosixLocalCalendar::startOf(const LocalDate& date) const {
  // Midnight, with the zone's own daylight-saving rule deciding the offset.
  tm local{};
  local.tm_year = date.year - 1900;
  local.tm_mon = date.month - 1;
  local.tm_mday = date.day;
  local.tm_isdst = -1;
  std::int64_t start = mktime(&local);
  // Where a clock change skips midnight, the day starts at the first
  // moment of it that exists, not in the day before.
  constexpr int kStep = 15 * 60;
  for (int i = 0; i < 24 * 4 && !(dateOf(start) == date); ++i) start += kStep;
  return start;
}

}  // namespace mervo
