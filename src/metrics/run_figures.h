#pragma once
// What one list run gives the monitoring figures.

#include <cstdint>

#include "lists/statistics.h"
#include "metrics/metrics_figures.h"

namespace mervo {

// The board's part of the figures: `users` records listed, and the totals
// of the statistics with kilobytes given as bytes. The run's times and the
// history's part are left for the caller.
MetricsFigures runFigures(std::int64_t users, const BoardTotals& totals);

}  // namespace mervo
