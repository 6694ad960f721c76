#pragma once
// Day numbers and weekdays of local dates, through std::chrono's civil
// calendar (without its time zones, which not every library has).

#include <cstdint>
#include <string>

#include "base/local_calendar.h"

namespace mervo {

// A day of 24 hours, as gaps between runs are measured (a local day may
// have 23 or 25).
constexpr std::int64_t kSecondsPerDay = std::int64_t{24} * 60 * 60;

// Days since 1970-01-01 of a date, and back.
std::int64_t dayNumber(const LocalDate& date);
LocalDate dateOfDayNumber(std::int64_t days);
// 0 for Monday to 6 for Sunday.
int weekdayOf(const LocalDate& date);
// "2026-12-24".
std::string isoDate(const LocalDate& date);

}  // namespace mervo
