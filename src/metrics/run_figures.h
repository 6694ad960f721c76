#pragma once
// What one list run, and the history it adds to, give the monitoring figures.

#include <cstdint>

#include "history/board_history_view.h"
#include "lists/statistics.h"
#include "metrics/metrics_figures.h"

namespace mervo {

// The board's part of the figures: `users` records listed, and the totals
// of the statistics with kilobytes given as bytes. The run's times and the
// history's part are left for the caller.
MetricsFigures runFigures(std::int64_t users, const FigureTotals& totals);

// The history's part: what it has recorded since it began, bytes from
// kilobytes the same way, and its active users.
HistoryFigures historyFigures(const BoardHistoryView& view);

}  // namespace mervo
