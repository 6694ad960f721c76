#include "web/moment_text.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "history/calendar_days.h"

namespace mervo {

namespace {

constexpr const char* kWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct LocalTime {
  LocalDate date;
  int weekday = 0;  // 0 for Monday, as weekdayOf counts
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::int32_t offsetMinutes = 0;
};

// The years RFC 3339 can write, 0000 to 9999, and offsets under a day: a
// time or offset beyond them (only a damaged history could hold one) is
// shown at their edge.
constexpr std::int64_t kFirstSecond = -62167219200;   // 0000-01-01T00:00:00
constexpr std::int64_t kLastSecond = 253402300799;    // 9999-12-31T23:59:59
constexpr std::int32_t kLastOffset = 24 * 3600 - 60;  // 23:59

LocalTime localTimeOf(const BoardMoment& moment) {
  using namespace std::chrono;
  LocalTime time;
  // Toward zero: RFC 3339 has no seconds there.
  time.offsetMinutes = std::clamp<std::int32_t>(moment.utcOffset, -kLastOffset, kLastOffset) / 60;
  const std::int64_t epoch =
      std::clamp<std::int64_t>(moment.epoch, kFirstSecond + 86400, kLastSecond - 86400);
  const sys_seconds local{seconds{epoch + std::int64_t{time.offsetMinutes} * 60}};
  const sys_days day = floor<days>(local);
  time.date = dateOfDayNumber(day.time_since_epoch().count());
  time.weekday = weekdayOf(time.date);
  const hh_mm_ss clock{local - day};
  time.hour = static_cast<int>(clock.hours().count());
  time.minute = static_cast<int>(clock.minutes().count());
  time.second = static_cast<int>(clock.seconds().count());
  return time;
}

std::string twoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) + static_cast<char>('0' + value % 10);
}

std::string offsetText(std::int32_t minutes, OffsetForm form) {
  const std::int32_t size = minutes < 0 ? -minutes : minutes;
  return (minutes < 0 ? "-" : "+") + twoDigits(static_cast<int>(size / 60)) +
         (form == OffsetForm::Colon ? ":" : "") + twoDigits(static_cast<int>(size % 60));
}

}  // namespace

std::string dateTimeText(const BoardMoment& moment, char between, OffsetForm offset) {
  const LocalTime time = localTimeOf(moment);
  return isoDate(time.date) + between + twoDigits(time.hour) + ":" + twoDigits(time.minute) + ":" +
         twoDigits(time.second) + offsetText(time.offsetMinutes, offset);
}

LocalDate localDateOf(const BoardMoment& moment) {
  return localTimeOf(moment).date;
}

std::string shortMomentText(const BoardMoment& moment, const BoardMoment& now) {
  const LocalTime time = localTimeOf(moment);
  std::string text = std::string(kWeekdays[time.weekday]) + " " + std::to_string(time.date.day) + " " +
                     kShortMonths[time.date.month - 1];
  if (time.date.year != localTimeOf(now).date.year) text += " " + std::to_string(time.date.year);
  return text + " " + twoDigits(time.hour) + ":" + twoDigits(time.minute);
}

std::string monthText(const LocalDate& date) {
  const bool known = date.month >= 1 && date.month <= 12;
  return std::string(known ? kMonths[date.month - 1] : "?") + " " + std::to_string(date.year);
}

std::string isoMonth(const LocalDate& date) {
  std::string year = std::to_string(date.year);
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return year + "-" + twoDigits(date.month);
}

std::string monthDayText(const LocalDate& date) {
  return twoDigits(date.month) + "-" + twoDigits(date.day);
}

}  // namespace mervo
