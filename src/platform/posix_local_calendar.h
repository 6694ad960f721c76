#pragma once
// The local calendar of the process's time zone (TZ), from the C library.

#include "base/local_calendar.h"

namespace mervo {

class PosixLocalCalendar : public LocalCalendar {
 public:
  LocalDate dateOf(std::int64_t time) const override;
  std::int64_t startOf(const LocalDate& date) const override;
  std::int32_t utcOffsetOf(std::int64_t time) const override;
};

}  // namespace mervo
