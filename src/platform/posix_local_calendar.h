#pragma once
// The local calendar of a time zone, from the C library: the process's own
// (TZ, or the system's) or one named from the zone database, such as
// "Europe/Berlin", whatever TZ the caller has.

#include <memory>
#include <string>

#include "base/local_calendar.h"

namespace mervo {

class PosixLocalCalendar : public LocalCalendar {
 public:
  // The process's zone; with `zone`, that zone of the database.
  PosixLocalCalendar() = default;
  explicit PosixLocalCalendar(std::string zone) : zone_(std::move(zone)) {}

  LocalDate dateOf(std::int64_t time) const override;
  std::int64_t startOf(const LocalDate& date) const override;
  std::int32_t utcOffsetOf(std::int64_t time) const override;

 private:
  std::string zone_;
};

// Whether the zone database knows `zone` ("Europe/Berlin"): a file of that
// name under /usr/share/zoneinfo, the name no way out of it.
bool timeZoneKnown(const std::string& zone);

}  // namespace mervo
