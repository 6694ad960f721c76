#pragma once
// The files the history adds to a list run, in the mervo directory: the
// history itself and, for each period asked for, seven lists beside the
// all-time ones (topcallw.lst for the week's callers).

#include <string>
#include <vector>

#include "settings/history_settings.h"

namespace mervo {

inline constexpr const char* kHistoryPath = "mervo/history.db";

// The seven lists of `period`, "mervo/topcallw.lst" and so on, in the order
// they are written.
std::vector<std::string> periodListPaths(Period period);
// Each period's seven lists, period by period, in the order they are written.
std::vector<std::string> periodListPaths(const HistorySettings& settings);
// Every file the history adds to the Tornado tree: the period lists, then
// the history itself.
std::vector<std::string> historyFilePaths(const HistorySettings& settings);

}  // namespace mervo
