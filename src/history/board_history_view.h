#pragma once
// What the history adds to the web page and its JSON copy: every list of
// every period with each entry's movement since the previous run, and the
// board's calls per day. Filled by the history after a run's lists are
// committed; shown by the web page.

#include <cstdint>
#include <string>
#include <vector>

namespace mervo {

// Where an entry stands against the previous run's same list.
enum class Movement { New, Same, Up, Down };

struct RankedEntry {
  std::string name;                  // as in the list file: the board's code page
  std::vector<std::string> figures;  // primary, then the secondary where the list has one, as written
  Movement movement = Movement::New;
  int places = 0;  // how many places up or down
};

struct PeriodLists {
  std::string key;    // "all", then "day", "week", "month", "year"
  std::string since;  // local date (YYYY-MM-DD) of the first run when the history began inside the period
  std::vector<std::vector<RankedEntry>> lists;  // the seven lists, in the lists' table order
};

struct DailyCalls {
  std::string date;  // local date, YYYY-MM-DD
  std::int64_t calls = 0;
};

struct BoardHistoryView {
  std::vector<PeriodLists> periods;     // all time first, then each period asked for
  std::vector<DailyCalls> callsPerDay;  // the last 30 local days, oldest first, days without runs as 0
};

}  // namespace mervo
