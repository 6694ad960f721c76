#include "history/history_faults.h"

#include <cerrno>
#include <chrono>

#include "history/sqlite_database.h"

namespace mervo {

namespace {

FailureFacts historyFacts(const std::string& path, FailureKind kind, int systemError = 0) {
  return FailureFacts{.path = path, .systemError = systemError, .role = PathRole::History, .kind = kind};
}

// What SQLite told of a failure while the history was read, or recorded
// once the lists were committed, for the words: its message says more
// than the code.
FailureFacts sqliteFacts(const SqliteError& error, const std::string& path, FailureKind kind, bool recording,
                         int systemError = 0) {
  FailureFacts facts = historyFacts(path, kind, systemError);
  facts.said = error.said().message;
  facts.listsWritten = recording;
  return facts;
}

int errorNumberOf(int code) {
  switch (sqliteFault(code)) {
    case SqliteFault::Full:
      return kDiskFull;
    case SqliteFault::ReadOnly:
    case SqliteFault::CannotOpen:
    case SqliteFault::Busy:
      return kPermissionDenied;
    case SqliteFault::NotADatabase:
    case SqliteFault::Corrupt:
    case SqliteFault::NotAsWritten:
      return kPathFileAccessError;
    case SqliteFault::OutOfMemory:
      return kOutOfMemory;
    default:
      return kDeviceIoError;
  }
}

// What went wrong, where SQLite tells no more than its code.
FailureKind kindOf(const SqliteError& error) {
  switch (sqliteFault(error.code())) {
    case SqliteFault::ReadOnly:
    case SqliteFault::CannotOpen:
      return FailureKind::HistoryNotWritable;
    case SqliteFault::NotADatabase:
    case SqliteFault::Corrupt:
      return FailureKind::HistoryDamaged;
    case SqliteFault::OutOfMemory:
      return FailureKind::HistoryOutOfMemory;
    default:
      return FailureKind::HistoryDiskError;
  }
}

// Another program's transaction (a sqlite3 shell's, most likely) kept the
// file for the whole wait the SysOp allows.
FailureFacts heldFacts(const SqliteError& error, const std::string& path, bool recording) {
  FailureFacts facts = sqliteFacts(error, path, FailureKind::HistoryHeld, recording);
  facts.seconds =
      std::chrono::duration<double>(error.said().waited.value_or(std::chrono::milliseconds::zero())).count();
  return facts;
}

RunError historyError(const SqliteError& error, const std::string& path, bool recording) {
  const int number = errorNumberOf(error.code());
  switch (sqliteFault(error.code())) {
    case SqliteFault::Full:
      // A full disk's words name the file system by its mount point, as
      // for the lists.
      return RunError(kDiskFull, "history: disk full",
                      sqliteFacts(error, path, FailureKind::HistoryDiskFull, recording,
                                  error.said().systemError != 0 ? error.said().systemError : ENOSPC));
    case SqliteFault::Busy:
      return RunError(number, "history held by another program", heldFacts(error, path, recording));
    case SqliteFault::NotAsWritten:
      return RunError(number, "history not as written",
                      sqliteFacts(error, path, FailureKind::HistoryNotAsWritten, recording));
    default:
      return RunError(number, recording ? "history not recorded" : "history not read",
                      sqliteFacts(error, path, kindOf(error), recording, error.said().systemError));
  }
}

}  // namespace

RunError refusedHistoryError(HistoryFileFault fault, const std::string& shownPath) {
  switch (fault) {
    case HistoryFileFault::NotADatabase:
      break;
    case HistoryFileFault::AnotherProgram:
      return RunError(kPathFileAccessError, "history file refused",
                      historyFacts(shownPath, FailureKind::HistoryOfAnotherProgram));
    case HistoryFileFault::NewerSchema:
      return RunError(kPathFileAccessError, "history file refused",
                      historyFacts(shownPath, FailureKind::HistoryNewerSchema));
    // Refused to the user that runs mervo: the words say as whom to run
    // it, from the file's owner; moving the board's history aside is no
    // way out of that.
    case HistoryFileFault::ReadOnly:
      return RunError(kPermissionDenied, "history file refused",
                      historyFacts(shownPath, FailureKind::HistoryReadOnly));
    case HistoryFileFault::Unreadable:
      return RunError(kPermissionDenied, "history file refused",
                      historyFacts(shownPath, FailureKind::HistoryUnreadable));
  }
  return RunError(kPathFileAccessError, "history file refused",
                  historyFacts(shownPath, FailureKind::HistoryNoDatabase));
}

RunError historyReadError(const SqliteError& error, const std::string& shownPath) {
  return historyError(error, shownPath, false);
}

RunError historyRecordError(const SqliteError& error, const std::string& shownPath) {
  return historyError(error, shownPath, true);
}

// Plain text, not a RunError, since it travels in ProgramInterrupted; it brings its own line end.
std::string interruptedRecordingWords(const std::string& shownPath) {
  return "The lists are written and current; a signal came while this run was being added to " + shownPath +
         ", so the history keeps its last good state.\n";
}

}  // namespace mervo
