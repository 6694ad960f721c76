#pragma once
// The board's calls per day as a bar chart in inline SVG: labelled axes,
// a title and a description for a screen reader, nothing to run. A day
// whose calls were spread over a gap between runs is a paler bar, a day
// before the history began has none, each with its words in the bar's
// title, and a line under the chart says what they mean.

#include <cstdint>
#include <string>
#include <vector>

#include "history/board_history_view.h"

namespace mervo {

// The value axis: from 0 to `top` in steps of `step` (1, 2 or 5 times a
// power of ten), the fewest steps, at most four, that reach `largest`.
struct ChartScale {
  std::int64_t step = 1;
  std::int64_t top = 1;
};
ChartScale chartScale(std::int64_t largest);

// The chart, oldest day on the left, and its legend when it needs one; a
// short paragraph instead when there are no days.
std::string callsChartHtml(const std::vector<DailyCalls>& days);

}  // namespace mervo
