#pragma once
// The files the history adds to a list run, in the mervo directory: the
// history itself and, for each period asked for, the seven lists in the
// period's own folder.

#include <string>
#include <vector>

#include "settings/history_settings.h"

namespace mervo {

inline constexpr const char* kHistoryPath = "mervo/history.db";

// The folders of the periods asked for, "mervo/week" and so on.
std::vector<std::string> periodListFolders(const HistorySettings& settings);
// Each period's seven lists, period by period, in the order they are written.
std::vector<std::string> periodListPaths(const HistorySettings& settings);
// Every file the history adds to the Tornado tree: the period lists, then
// the history itself.
std::vector<std::string> historyFilePaths(const HistorySettings& settings);

}  // namespace mervo
