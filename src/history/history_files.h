#pragma once
// The files the history adds to a list run, in the mervo directory: the
// history itself, the lists of the users who have gone quiet and, for each
// period asked for, seven lists beside the all-time ones (topcallw.lst for
// the week's callers).

#include <string>
#include <vector>

#include "settings/history_settings.h"

namespace mervo {

inline constexpr const char* kHistoryPath = "mervo/history.db";
// The quiet users who called most, for a display script (8 characters, as
// its "File To Show" takes them), and every quiet user, for the SysOp.
inline constexpr const char* kQuietListPath = "mervo/topquiet.lst";
inline constexpr const char* kUnseenListPath = "mervo/unseen.lst";

// The history's lists that every period shares: topquiet.lst, unseen.lst.
std::vector<std::string> quietListPaths();

// The seven lists of `period`, "mervo/topcallw.lst" and so on, in the order
// they are written.
std::vector<std::string> periodListPaths(Period period);
// Each period's seven lists, period by period, in the order they are written.
std::vector<std::string> periodListPaths(const HistorySettings& settings);
// Every list the history adds, committed with the nine: the period lists,
// then the quiet lists.
std::vector<std::string> historyListPaths(const HistorySettings& settings);
// Every file the history adds to the Tornado tree: its lists, then the
// history itself.
std::vector<std::string> historyFilePaths(const HistorySettings& settings);

}  // namespace mervo
