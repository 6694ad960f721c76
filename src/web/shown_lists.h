#pragma once
// The lists as the page and its JSON copy show them, whether they come
// from this run's tables alone or from the board's history with each
// entry's movement.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/board_history_view.h"
#include "lists/top_tables.h"

namespace mervo {

struct ShownEntry {
  std::string name;                   // the board's code page, as in the list file
  std::vector<std::int64_t> figures;  // primary, then secondary; none for an empty row
  std::optional<Movement> movement;   // none when there is no history to compare with
  int places = 0;
};

struct ShownPeriod {
  std::string key;                             // "all", "day", "week", "month", "year"
  std::string since;                           // see PeriodLists
  std::vector<std::vector<ShownEntry>> lists;  // the seven, in the list files' order
};

// All time from `tables` (the list files' very entries), with the movement
// the history gives each when there is one; then every other period of
// `history`. Always the seven lists per period.
std::vector<ShownPeriod> shownPeriods(const TopTables& tables, const BoardHistoryView* history);

}  // namespace mervo
