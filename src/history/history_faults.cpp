/*
 * Turns the history's failures into errors that carry a number, a title and words for the user.
 * SQLite result codes are first grouped by sqliteFault, and the group then picks both the error
 * number and the phrase. A refused file takes its own path, because the way out depends on why it
 * was refused.
 */
#include "history/history_faults.h"

#include "history/sqlite_database.h"

namespace mervo {

namespace {

// The words arrive finished and no system error number goes with them, hence the 0.
FailureFacts historyFacts(const std::string& path, std::string words) {
  return FailureFacts{.path = path, .systemError = 0, .words = std::move(words), .role = PathRole::History};
}

// The way out of a file the history cannot use.
std::string moveAside(const std::string& path) {
  // Continues a sentence the caller has begun, such as "To keep it, " or "Run that one, or ", so
  // it starts in lower case.
  return "move it aside (for example: mv " + path + " " + path +
         ".old) and the next run starts a new history. No list was changed.";
}

// Groups the faults exactly as whatWentWrong does; a case changed in one needs the same change in
// the other, or number and words disagree.
int errorNumberOf(int code) {
  switch (sqliteFault(code)) {
    case SqliteFault::Full:
      return kDiskFull;
    case SqliteFault::ReadOnly:
    case SqliteFault::CannotOpen:
      return kPermissionDenied;
    case SqliteFault::NotADatabase:
    case SqliteFault::Corrupt:
      return kPathFileAccessError;
    default:
      return kDeviceIoError;
  }
}

// The phrase follows a colon in the callers' sentences, so it has no capital and no full stop.
std::string whatWentWrong(int code) {
  switch (sqliteFault(code)) {
    case SqliteFault::Full:
      return "the disk is full";
    case SqliteFault::ReadOnly:
    case SqliteFault::CannotOpen:
      return "it cannot be written";
    case SqliteFault::NotADatabase:
    case SqliteFault::Corrupt:
      return "the file is damaged";
    default:
      return "the disk reported an error";
  }
}

}  // namespace

// The first three faults only choose the opening words and share the return at the end, which adds
// the advice to move the file aside. The two permission faults return at once with a detail in
// place of words.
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
                  historyFacts(shownPath, words + moveAside(shownPath)));
}

// Promises that no list was changed, so it fits only reads made before the lists are committed.
RunError historyReadError(int code, const std::string& shownPath) {
  return RunError(errorNumberOf(code), "history not read",
                  historyFacts(shownPath, shownPath + " could not be read: " + whatWentWrong(code) +
                                              ". No list was changed."));
}

// The counterpart for the time after the commit: it says the lists are current, which would be
// untrue any earlier.
RunError historyRecordError(int code, const std::string& shownPath) {
  return RunError(
      errorNumberOf(code), "history not recorded",
      historyFacts(shownPath, "The lists are written and current, but this run could not be added to " +
                                  shownPath + ": " + whatWentWrong(code) +
                                  ". The history keeps its last good state; the next good run records"
                                  " again."));
}

// Plain text, not a RunError, since it travels in ProgramInterrupted; it brings its own line end.
std::string interruptedRecordingWords(const std::string& shownPath) {
  return "The lists are written and current; a signal came while this run was being added to " + shownPath +
         ", so the history keeps its last good state.\n";
}

}  // namespace mervo
