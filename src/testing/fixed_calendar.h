#pragma once
// For tests: a local calendar whose offset from UTC changes at given
// moments, as a daylight-saving zone's does, without the OS.

#include <cstdint>
#include <utility>
#include <vector>

#include "history/calendar_days.h"

namespace mervo {

class FixedCalendar : public LocalCalendar {
 public:
  // `offset` seconds east of UTC, then from each change's moment on its offset.
  explicit FixedCalendar(std::int64_t offset, std::vector<std::pair<std::int64_t, std::int64_t>> changes = {})
      : offset_(offset), changes_(std::move(changes)) {}

  LocalDate dateOf(std::int64_t time) const override {
    return dateOfDayNumber(floorDiv(time + offsetAt(time), kDay));
  }
  std::int64_t startOf(const LocalDate& date) const override {
    const std::int64_t midnight = dayNumber(date) * kDay;
    // The moment whose local time is midnight; where midnight is skipped,
    // the first moment of the day.
    for (std::int64_t t = midnight - 14 * 3600; t <= midnight + 14 * 3600; t += 60) {
      if (dateOf(t) == date) return t;
    }
    return midnight;
  }

  std::int32_t utcOffsetOf(std::int64_t time) const override {
    return static_cast<std::int32_t>(offsetAt(time));
  }

  // The UTC moment of a local wall time under this calendar's offset then.
  std::int64_t at(int year, int month, int day, int hour = 0, int minute = 0) const {
    const std::int64_t wall = dayNumber({year, month, day}) * kDay + hour * 3600 + minute * 60;
    for (std::int64_t t = wall - 14 * 3600; t <= wall + 14 * 3600; t += 60) {
      if (t + offsetAt(t) == wall) return t;
    }
    return wall - offset_;
  }

 private:
  static constexpr std::int64_t kDay = 86400;
  static std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
  }
  std::int64_t offsetAt(std::int64_t time) const {
    std::int64_t offset = offset_;
    for (const auto& [moment, changed] : changes_) {
      if (time >= moment) offset = changed;
    }
    return offset;
  }
  std::int64_t offset_;
  std::vector<std::pair<std::int64_t, std::int64_t>> changes_;
};

}  // namespace mervo
