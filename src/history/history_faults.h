#pragma once
// The failures of the history as the program's errors, with words that
// name the file and say what to do.

#include <string>

#include "base/run_error.h"
#include "history/history_store.h"

namespace mervo {

// A file found unfit before anything was written: every list as it was.
RunError refusedHistoryError(HistoryFileFault fault, const std::string& shownPath);
// SQLite failed while the history was being read (before the lists change)
// or recorded (after they were written): `code` is SQLite's result code.
RunError historyReadError(int code, const std::string& shownPath);
RunError historyRecordError(int code, const std::string& shownPath);
// The words when a signal ends the run while the history is recorded.
std::string interruptedRecordingWords(const std::string& shownPath);

}  // namespace mervo
