#pragma once
// The one exception type by which every failure travels to the driver.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mervo {

// Error numbers of the failures the program can meet.
enum ErrorNumber : int {
  kIllegalCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kOutOfStringSpace = 14,
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// Location numbers the error trap reports; the driver says which is current.
enum ErrorLocationNumber : int {
  kLocationStart = 0,
  kLocationSetup = 222,
  kLocationScan = 333,
  kLocationOutput = 137,
};

// True for each error number above, false for any other value. The switch
// names every one of them (the compiler warns of one left out), so that
// what lists them all, such as the manual page's test, can ask here.
constexpr bool isErrorNumber(int value) {
  switch (static_cast<ErrorNumber>(value)) {
    case kIllegalCall:
    case kOverflow:
    case kOutOfMemory:
    case kSubscriptOutOfRange:
    case kDivisionByZero:
    case kOutOfStringSpace:
    case kFileNotFound:
    case kDeviceIoError:
    case kDiskFull:
    case kInputPastEnd:
    case kBadFileName:
    case kTooManyFiles:
    case kPermissionDenied:
    case kDiskNotReady:
    case kDiskMediaError:
    case kPathFileAccessError:
    case kPathNotFound:
      return true;
  }
  return false;
}

// The same for the location numbers.
constexpr bool isErrorLocation(int value) {
  switch (static_cast<ErrorLocationNumber>(value)) {
    case kLocationStart:
    case kLocationSetup:
    case kLocationScan:
    case kLocationOutput:
      return true;
  }
  return false;
}

// What the path of a failure is to the program. The plain words after the
// trap's message are chosen by it, so a new kind of file needs a role here
// and its sentences in the words' table, nothing else.
enum class PathRole {
  None,                // not said: the words speak of "the file" in general
  SettingsFile,        // setup.dat
  ScriptSettingsFile,  // one of the seven script settings files (topcall.dat ...)
  SettingsDirectory,   // where mervo was started: setup.dat and the script settings
  IniFile,             // mervo.ini, beside setup.dat
  UserFile,            // users.tor
  TornadoDirectory,    // the directory line 1 of setup.dat names
  ListDirectory,       // mervo/ in the Tornado directory
  List,                // one of the list files written there
  Page,                // the web page named in mervo.ini
  PageDirectory,       // the directory that is to hold the web page
  JsonCopy,            // the page's figures as JSON, named in mervo.ini
  JsonDirectory,       // the directory that is to hold the page's figures as JSON
  Link,                // a symbolic link on the way to a file the program writes
  History,             // mervo/history.db, the board's history
  HistoryJournal,      // the rollback journal SQLite keeps beside the history
  Metrics,             // the board's figures for Prometheus, named in mervo.ini
  MetricsDirectory,    // the directory that is to hold them
};

// The failures whose words the role, the error number and the errno do not
// choose alone: each is a row of the words' table, said from the facts
// below. None for every other failure.
enum class FailureKind {
  None,
  NotRegularFile,            // shownPath is `value` ("a FIFO"), not a regular file
  FileTooLarge,              // shownPath is larger than `count` KiB
  DirectoryBusy,             // another run still works in shownPath after `seconds`
  UntrustedLink,             // shownPath is a link made by `owner`, neither `user` nor root
  DanglingLink,              // shownPath is a link to the missing otherPath
  TwoSpellings,              // `spellings` are names of `value` in different case
  EmptySpellingOfHistory,    // path is an empty file beside the history otherPath
  LinuxLineEnds,             // path ends its lines with LF only; it needs `count` lines
  TooFewLines,               // path has `lines` lines, it needs `count`
  DosTornadoPath,            // line 1 of setup.dat holds the DOS path `value`
  UserFileUnstable,          // shownPath changed in each of `count` passes over it
  AccessLevelOutOfRange,     // line `count` of path holds the access level `value`
  CodePageRefused,           // the codepage `value` in path is refused: `detail` says why
  IniLine,                   // line `count` of path is refused: `detail` says what it holds
  OwnProgramFile,            // path (`setting` in mervo.ini) is otherPath, mervo's own `value`
  JsonIsPage,                // path (json in mervo.ini) is otherPath, the web page `value`
  HistoryNoDatabase,         // the history at path is no SQLite database
  HistoryOfAnotherProgram,   // it is another program's SQLite database
  HistoryNewerSchema,        // a newer MERVO wrote it
  HistoryReadOnly,           // it can only be read by the user that runs mervo
  HistoryUnreadable,         // it cannot be opened by that user
  HistoryHeld,               // another program's transaction held it for `seconds`
  HistoryNotAsWritten,       // a table or column it needs is missing or changed
  HistoryNotWritable,        // SQLite could not write it
  HistoryDamaged,            // SQLite found it damaged
  HistoryOutOfMemory,        // SQLite ran out of memory on it
  HistoryDiskError,          // the disk failed SQLite
  HistoryDiskFull,           // its disk is full
  JournalOfAnotherUser,      // the history's journal at path is not its owner's
  JournalOfAnotherDatabase,  // the journal at path was left by a write to another database
};

// What is known of a failure beyond its number, for the plain words shown
// after the trap's message: the file or directory it met (spelled as it is
// on disk) and what that path is, the system's error code, and the facts
// only the thrower knows, which the words' table puts into words. Every
// field may be empty; name them when building one
// (FailureFacts{.path = p, .systemError = e, .role = r}).
struct FailureFacts {
  std::string path = {};
  int systemError = 0;
  PathRole role = PathRole::None;
  // For a kind whose fault its thrower words itself (a line of mervo.ini,
  // a code page refused), what it found wrong, as the error's own text
  // gives it.
  std::string detail = {};
  FailureKind kind = FailureKind::None;
  // The path as the file system shows it, whole, where it resolved it.
  std::string shownPath = {};
  // A second path the failure speaks of: a link's target, the history
  // beside an empty spelling, the file a name in mervo.ini comes to.
  std::string otherPath = {};
  // A value as the SysOp's file or the system shows it: a code page's
  // name, a line's text, the kind of a special file, a file's name.
  std::string value = {};
  // The key of mervo.ini that names the path.
  std::string setting = {};
  // The owner of the path, and the user that runs mervo, where the words
  // need both.
  std::string owner = {};
  std::string user = {};
  // Names of one file in different case, whole.
  std::vector<std::string> spellings = {};
  // A count the kind speaks of (a line number, lines needed, passes, KiB).
  long long count = 0;
  long long lines = 0;
  // A wait given up, in seconds.
  double seconds = 0;
  // The failure came after the lists were written and committed.
  bool listsWritten = false;
  // SQLite's own message, "" when it said none.
  std::string said = {};
};

// A failure: abandons what is under way. Only the driver catches it.
class RunError : public std::runtime_error {
 public:
  explicit RunError(int number, const std::string& detail = {})
      : std::runtime_error("error " + std::to_string(number) + (detail.empty() ? "" : ": " + detail)),
        number_(number) {}
  RunError(int number, const std::string& detail, FailureFacts facts) : RunError(number, detail) {
    facts_ = std::move(facts);
  }
  int number() const { return number_; }
  const FailureFacts& facts() const { return facts_; }
  // Says what the failing path is, when its thrower (the file system, say)
  // could not know; a role already given stays.
  void giveRole(PathRole role) {
    if (facts_.role == PathRole::None) facts_.role = role;
  }

 private:
  int number_;
  FailureFacts facts_;
};

// Runs `action`; a failure it throws meets a path of `role`, unless its
// thrower said otherwise.
template <typename Action>
decltype(auto) inRole(PathRole role, Action&& action) {
  try {
    return action();
  } catch (RunError& error) {
    error.giveRole(role);
    throw;
  }
}

// The location number the error trap reports for a failure that happens now.
// The driver owns it; the card writer moves it on mid-card.
class ErrorLocation {
 public:
  int current() const { return value_; }
  void set(int value) { value_ = value; }

 private:
  int value_ = kLocationStart;
};

// Not a failure: the user pressed Ctrl+C, or a signal asked the program to
// end. The driver restores the terminal and exits with 128 + signal.
// `words`, when given, tell the SysOp what the signal left behind.
class ProgramInterrupted : public std::exception {
 public:
  explicit ProgramInterrupted(int signal, std::string words = {})
      : signal_(signal), words_(std::move(words)) {}
  int signal() const { return signal_; }
  const std::string& words() const { return words_; }
  const char* what() const noexcept override { return "interrupted"; }

 private:
  int signal_;
  std::string words_;
};

}  // namespace mervo
