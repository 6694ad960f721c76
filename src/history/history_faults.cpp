#include "history/history_faults.h"

#include <cerrno>
#include <chrono>

#include "base/environment.h"
#include "files/file_errors.h"
#include "history/sqlite_database.h"

namespace mervo {

namespace {

FailureFacts historyFacts(const std::string& path, std::string words, int systemError = 0) {
  return FailureFacts{
      .path = path, .systemError = systemError, .words = std::move(words), .role = PathRole::History};
}

// The way out of a file the history cannot use.
std::string moveAside(const std::string& path) {
  return "move it aside (for example: mv " + path + " " + path +
         ".old) and the next run starts a new history.";
}

// " (SQLite: database is locked)": SQLite's own words, which say more than
// the code, after the program's.
std::string sqliteSays(const SqliteError& error) {
  return error.said().message.empty() ? std::string() : " (SQLite: " + error.said().message + ")";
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

std::string whatWentWrong(const SqliteError& error) {
  switch (sqliteFault(error.code())) {
    case SqliteFault::ReadOnly:
    case SqliteFault::CannotOpen:
      return "it cannot be written";
    case SqliteFault::NotADatabase:
    case SqliteFault::Corrupt:
      return "the file is damaged";
    case SqliteFault::OutOfMemory:
      return "mervo ran out of memory";
    default:
      return "the disk reported an error";
  }
}

// Another program's transaction (a sqlite3 shell's, most likely) kept the
// file for the whole wait the SysOp allows.
std::string heldWords(const SqliteError& error) {
  const double seconds =
      std::chrono::duration<double>(error.said().waited.value_or(std::chrono::milliseconds::zero())).count();
  return "another program (for example a sqlite3 shell) kept it open with a transaction for the whole wait "
         "of " +
         waitWords(seconds) + ", which " + kLockWaitVariable + " sets" + sqliteSays(error) +
         ": end that transaction or quit that program";
}

// What the state of the lists and the history is after a failure: before
// the lists changed, or once they are committed.
constexpr const char* kNoListChanged = "No list was changed.";
constexpr const char* kListsCurrent =
    "The lists are written and current; the history keeps its last good state, and the next good run records "
    "again.";

// A full disk is the words' table's: it names the file system by its mount
// point, as for the lists.
RunError historyDiskFull(const SqliteError& error, const std::string& shownPath, const char* state) {
  const int systemError = error.said().systemError != 0 ? error.said().systemError : ENOSPC;
  return RunError(kDiskFull, "history: disk full",
                  FailureFacts{.path = shownPath,
                               .systemError = systemError,
                               .role = PathRole::History,
                               .detail = std::string(state) + sqliteSays(error)});
}

}  // namespace

RunError refusedHistoryError(HistoryFileFault fault, const std::string& shownPath) {
  std::string words;
  switch (fault) {
    case HistoryFileFault::NotADatabase:
      words = shownPath + " is not a MERVO history: it is no SQLite database. To keep it, ";
      break;
    case HistoryFileFault::AnotherProgram:
      words = shownPath + " is not a MERVO history: it is another program's SQLite database. To keep it, ";
      break;
    case HistoryFileFault::NewerSchema:
      words =
          shownPath + " was written by a newer MERVO, whose history this one cannot read. Run that one, or ";
      break;
    // Refused to the user that runs mervo: the words say as whom to run
    // it, from the file's owner; moving the board's history aside is no
    // way out of that.
    case HistoryFileFault::ReadOnly:
      return RunError(
          kPermissionDenied, "history file refused",
          FailureFacts{.path = shownPath, .role = PathRole::History, .detail = "can only be read"});
    case HistoryFileFault::Unreadable:
      return RunError(
          kPermissionDenied, "history file refused",
          FailureFacts{.path = shownPath, .role = PathRole::History, .detail = "cannot be opened"});
  }
  return RunError(kPathFileAccessError, "history file refused",
                  historyFacts(shownPath, words + moveAside(shownPath) + " " + kNoListChanged));
}

RunError historyReadError(const SqliteError& error, const std::string& shownPath) {
  const int number = errorNumberOf(error.code());
  switch (sqliteFault(error.code())) {
    case SqliteFault::Full:
      return historyDiskFull(error, shownPath, kNoListChanged);
    case SqliteFault::Busy:
      return RunError(number, "history held by another program",
                      historyFacts(shownPath, shownPath + " could not be read: " + heldWords(error) +
                                                  ", then run mervo again. " + kNoListChanged));
    case SqliteFault::NotAsWritten:
      return RunError(number, "history not as written",
                      historyFacts(shownPath, shownPath +
                                                  " is not as MERVO wrote it: a table or column it needs is "
                                                  "missing or changed" +
                                                  sqliteSays(error) + ". To keep it, " +
                                                  moveAside(shownPath) + " " + kNoListChanged));
    default:
      return RunError(number, "history not read",
                      historyFacts(shownPath,
                                   shownPath + " could not be read: " + whatWentWrong(error) +
                                       sqliteSays(error) + ". " + kNoListChanged,
                                   error.said().systemError));
  }
}

RunError historyRecordError(const SqliteError& error, const std::string& shownPath) {
  const int number = errorNumberOf(error.code());
  const std::string notAdded =
      "The lists are written and current, but this run could not be added to " + shownPath;
  switch (sqliteFault(error.code())) {
    case SqliteFault::Full:
      return historyDiskFull(error, shownPath, kListsCurrent);
    case SqliteFault::Busy:
      return RunError(
          number, "history held by another program",
          historyFacts(shownPath, notAdded + ": " + heldWords(error) +
                                      ". The history keeps its last good state; the next good run "
                                      "records again."));
    case SqliteFault::NotAsWritten:
      return RunError(
          number, "history not as written",
          historyFacts(shownPath, notAdded +
                                      ": it is not as MERVO wrote it, a table or column it "
                                      "needs is missing or changed" +
                                      sqliteSays(error) + ". To keep it, " + moveAside(shownPath)));
    default:
      return RunError(number, "history not recorded",
                      historyFacts(shownPath,
                                   notAdded + ": " + whatWentWrong(error) + sqliteSays(error) +
                                       ". The history keeps its last good state; the next good run records"
                                       " again.",
                                   error.said().systemError));
  }
}

std::string interruptedRecordingWords(const std::string& shownPath) {
  return "The lists are written and current; a signal came while this run was being added to " + shownPath +
         ", so the history keeps its last good state.\n";
}

}  // namespace mervo
