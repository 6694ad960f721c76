#pragma once
// The lists as the page and its JSON copy show them: from this run's
// tables alone, or as the board's history gives them, with each entry's
// movement and when the user was last seen.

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
  std::optional<BoardMoment> lastSeen;  // see RankedEntry; none without a history
};

struct ShownPeriod {
  std::string key;  // "all", "day", "week", "month", "year"
  // See PeriodLists; none for all time and without a history.
  std::optional<BoardMoment> start;
  std::optional<BoardMoment> since;
  std::optional<FigureTotals> gained;
  std::vector<std::vector<ShownEntry>> lists;  // the seven, in the list files' order
};

// Without a history, all time from `tables` (the list files' very
// entries). With one, every period as the history gives it, all time
// first; the callers list's empty rows, which hold their places in the
// list file, come from `tables` where the history leaves them out. Always
// the seven lists per period.
std::vector<ShownPeriod> shownPeriods(const TopTables& tables, const BoardHistoryView* history);

}  // namespace mervo
