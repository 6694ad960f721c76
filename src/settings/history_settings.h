#pragma once
// The [history] section of mervo.ini: which periods get lists of their own,
// and how long the history is kept.
//
//   [history]
//   periods = week, month      ; any of: day, week, month, year
//   week_starts = monday       ; or sunday
//   keep_days = 400
//   quiet_days = 30            ; a caller not seen this long has gone quiet
//   time_zone = Europe/Berlin  ; the board's calendar; the system's without it

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_file.h"

namespace mervo {

enum class Period { Day, Week, Month, Year };

// "day", "week", "month", "year": the period's name in mervo.ini, and so
// its key in the history and on the web page.
std::string_view periodKey(Period period);
// 'd', 'w', 'm', 'y': the letter that follows the stem in the names of the
// period's lists (topcallw.lst), keeping them short enough for a display
// script's "File To Show".
char periodLetter(Period period);

struct HistorySettings {
  std::vector<Period> periods;      // distinct, in the order day, week, month, year
  bool weekStartsOnSunday = false;  // otherwise on Monday
  int keepDays = 400;
  int quietDays = 30;
  // The zone database's name of the board's time zone; empty for the
  // system's local time. Whether the zone exists is the platform's to say:
  // `timeZoneLine` is the line of mervo.ini to name when it does not.
  std::string timeZone;
  int timeZoneLine = 0;
};

// How long states may be kept, in days: from the longest period asked for
// (a year's list needs the state of a year ago) up to this.
inline constexpr int kMostKeepDays = 36600;
// A caller away for less than a week has not gone quiet: one missed weekly
// visit is no news.
inline constexpr int kFewestQuietDays = 7;

// The settings of the [history] section, each key known and given once.
// RunError 5 naming `fileName` and the line for a period it does not know
// or names twice, a week that starts on another day, a keep_days that is
// not a whole number of days long enough for the longest period, or a
// quiet_days that is not a whole number of days from kFewestQuietDays to
// kMostKeepDays.
HistorySettings parseHistorySettings(std::span<const IniSetting> settings, std::string_view fileName);

}  // namespace mervo
