#pragma once
// The local calendar the board's periods follow: which local date a moment
// falls on, and when a local date begins. Only the OS knows the time zone
// and its daylight-saving rules (platform answers); the period rules ask
// just these two questions, so that tables of cases can test them.

#include <cstdint>

namespace mervo {

struct LocalDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

// A moment and the board's offset from UTC at it: enough to show it as
// local time ("2027-03-08T23:55:00+01:00") without asking the OS again.
struct BoardMoment {
  std::int64_t epoch = 0;      // seconds since 1970-01-01 00:00 UTC
  std::int32_t utcOffset = 0;  // seconds east of UTC then
  friend bool operator==(const BoardMoment&, const BoardMoment&) = default;
};

class LocalCalendar {
 public:
  virtual ~LocalCalendar() = default;
  // The local date of `time` (seconds since the epoch).
  virtual LocalDate dateOf(std::int64_t time) const = 0;
  // The first second of local date `date`: its midnight, or the first
  // moment after it where a clock change skips midnight.
  virtual std::int64_t startOf(const LocalDate& date) const = 0;
  // Seconds east of UTC that local time is at `time`.
  virtual std::int32_t utcOffsetOf(std::int64_t time) const = 0;

  BoardMoment momentOf(std::int64_t time) const { return {time, utcOffsetOf(time)}; }
};

}  // namespace mervo
