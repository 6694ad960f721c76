#pragma once
// The board's figures in the Prometheus text exposition format, as the node
// exporter's textfile collector reads a *.prom file.

#include <string>

#include "metrics/metrics_figures.h"

namespace mervo {

// The whole file: every metric named mervo_..., with one HELP and one TYPE
// line before its samples, in base units (bytes, seconds); no timestamps,
// which the collector refuses; LF line ends, the last line ended too. The
// history's metrics only when `figures` has a history part.
std::string prometheusText(const MetricsFigures& figures);

}  // namespace mervo
