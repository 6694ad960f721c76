#pragma once
// The files the history adds to a list run, in the mervo directory: the
// history itself, its journal, the lists of the users who have gone quiet
// and, for each period asked for, seven lists beside the all-time ones
// (topcallw.lst for the week's callers).

#include <string>
#include <vector>

#include "files/file_system.h"
#include "settings/history_settings.h"

namespace mervo {

inline constexpr const char* kHistoryPath = "mervo/history.db";
// The quiet users who called most, for a display script (8 characters, as
// its "File To Show" takes them), and every quiet user, for the SysOp.
inline constexpr const char* kQuietListPath = "mervo/topquiet.lst";
inline constexpr const char* kUnseenListPath = "mervo/unseen.lst";

// The history's lists that every period shares: topquiet.lst, unseen.lst.
std::vector<std::string> quietListPaths();

// What SQLite adds to the history's name, as it opened it, for the rollback
// journal it keeps beside it during a write.
inline constexpr const char* kJournalSuffix = "-journal";

// Every period there is, in Period's order.
inline constexpr Period kEveryPeriod[] = {Period::Day, Period::Week, Period::Month, Period::Year};
static_assert(std::size(kEveryPeriod) == static_cast<std::size_t>(Period::Year) + 1);

// The seven lists of `period`, "mervo/topcallw.lst" and so on, in the order
// they are written.
std::vector<std::string> periodListPaths(Period period);
// Each period's seven lists, period by period, in the order they are written.
std::vector<std::string> periodListPaths(const HistorySettings& settings);
// Every list the history adds, committed with the nine: the period lists
// asked for, then the quiet lists.
std::vector<std::string> historyListPaths(const HistorySettings& settings);
// Every file the history may add to the Tornado tree, whatever the
// settings say today (a period dropped from them keeps its lists): every
// period's lists, the quiet lists, then the history and its journal. No
// other file may take their place.
std::vector<std::string> historyFilePaths();

// The history's name as it is (or will be) spelt on the disk (RunError as
// newFileName). An empty file beside it under another spelling, as the
// sqlite3 shell makes when it opens a name that is not there, is RunError
// 75 with words naming both and saying how it came and how to remove it.
std::string historyFileName(FileSystem& fs);

}  // namespace mervo
