#pragma once
// The page's parts that only a history can give: the active callers beside
// the totals, the records under the chart, who has gone quiet, and each
// period's edges and gains above its lists.

#include <string>

#include "history/board_history_view.h"
#include "web/code_page.h"
#include "web/shown_lists.h"

namespace mervo {

// A table for the statistics: the users seen in each of kActiveWindows.
std::string activeCallersHtml(const BoardHistoryView& history);

// The board's records as a table, a record this run set marked as new;
// words instead when there are none yet.
std::string recordsHtml(const BoardRecords& records, const CodePage& codePage);

// The "Gone quiet" section: the ten with when they were last seen, or
// "before" the history's first run.
std::string quietSectionHtml(const BoardHistoryView& history, const CodePage& codePage);

// The line above a period's lists: when it started and which run it counts
// from, then what the board gained in it. Dates in the year of `now` go
// without their year. Nothing for all time.
std::string periodEdgesHtml(const ShownPeriod& period, const BoardMoment& now);

}  // namespace mervo
