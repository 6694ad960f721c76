#include "platform/posix_local_calendar.h"

#include <sys/stat.h>
#include <time.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "base/environment.h"

namespace mervo {

namespace {

// The C library knows one zone at a time, the one TZ names: a named zone
// is put in TZ for the call and the caller's put back after. The history
// asks a few dozen times a run, from one thread.
class ZoneInForce {
 public:
  explicit ZoneInForce(const std::string& zone) : active_(!zone.empty()) {
    if (!active_) return;
    if (const char* old = std::getenv(kTimeZoneVariable)) old_ = old;
    ::setenv(kTimeZoneVariable, (":" + zone).c_str(), 1);
    ::tzset();
  }
  ~ZoneInForce() {
    if (!active_) return;
    if (old_) {
      ::setenv(kTimeZoneVariable, old_->c_str(), 1);
    } else {
      ::unsetenv(kTimeZoneVariable);
    }
    ::tzset();
  }
  ZoneInForce(const ZoneInForce&) = delete;
  ZoneInForce& operator=(const ZoneInForce&) = delete;

 private:
  bool active_;
  std::optional<std::string> old_;
};

bool localOf(std::int64_t time, tm& local) {
  const time_t moment = static_cast<time_t>(time);
  return localtime_r(&moment, &local) != nullptr;
}

// The date at `time` in the zone in force.
LocalDate localDateOf(std::int64_t time) {
  tm local{};
  if (!localOf(time, local)) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace

LocalDate PosixLocalCalendar::dateOf(std::int64_t time) const {
  const ZoneInForce zone(zone_);
  return localDateOf(time);
}

std::int32_t PosixLocalCalendar::utcOffsetOf(std::int64_t time) const {
  const ZoneInForce zone(zone_);
  tm local{};
  if (!localOf(time, local)) return 0;
  return static_cast<std::int32_t>(local.tm_gmtoff);
}

std::int64_t PosixLocalCalendar::startOf(const LocalDate& date) const {
  const ZoneInForce zone(zone_);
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
  for (int i = 0; i < 24 * 4 && !(localDateOf(start) == date); ++i) start += kStep;
  return start;
}

bool timeZoneKnown(const std::string& zone) {
  if (zone.empty() || zone.front() == '/' || zone.find("..") != std::string::npos) return false;
  const std::string path = "/usr/share/zoneinfo/" + zone;
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace mervo
