#pragma once
// The failures of the history as the program's errors, of their kinds and with
// the facts that the words' table says.

#include <string>

#include "base/run_error.h"
#include "history/history_store.h"
#include "history/sqlite_database.h"

namespace mervo {

// A file found unfit before anything was written: every list as it was.
RunError refusedHistoryError(HistoryFileFault fault, const std::string& shownPath);
// SQLite failed while the history was being read (before the lists change)
// or recorded (after they were written). SQLite's own message goes with
// the words; a wait for another holder of the file given up is error 70, a
// table or column that is not what MERVO made is told as such (75), a full
// disk is left to the words' table, which names its mount point.
RunError historyReadError(const SqliteError& error, const std::string& shownPath);
RunError historyRecordError(const SqliteError& error, const std::string& shownPath);
// The words when a signal ends the run while the history is recorded.
std::string interruptedRecordingWords(const std::string& shownPath);

}  // namespace mervo
