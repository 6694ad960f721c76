#pragma once
// The [history] section of mervo.ini: which periods get lists of their own,
// and how long the history is kept.
//
//   [history]
//   periods = week, month      ; any of: day, week, month, year
//   week_starts = monday       ; or sunday
//   keep_days = 400

#include <vector>

namespace mervo {

enum class Period { Day, Week, Month, Year };

struct HistorySettings {
  std::vector<Period> periods;      // distinct, in the order day, week, month, year
  bool weekStartsOnSunday = false;  // otherwise on Monday
  int keepDays = 400;
};

}  // namespace mervo
