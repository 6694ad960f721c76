#pragma once
// The program from the command text to its exit status, on a screen model
// and a file system; main() supplies the real ones.

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/path_access.h"
#include "base/pending_signal.h"
#include "files/file_system.h"
#include "run/list_run.h"
#include "text/path_text.h"
#include "text/text_screen.h"

namespace mervo {

// What the words after a failure, and the line saying what was done, need
// from outside the file system: main() gathers it from the system, tests
// set what they check. Every part may be left empty.
struct RunSurroundings {
  // The directory mervo was started in.
  std::string startDirectory;
  // Who runs mervo.
  std::string userName;
  // The current directory now (the Tornado directory once the list run has
  // entered it).
  std::function<std::string()> currentDirectory;
  // The mount point of the file system that holds absolute `path`.
  std::function<std::string(const std::string& path)> mountPointOf;
  // What the system tells of absolute `path`: its owner, its permission
  // bits, the access of the user that runs mervo.
  std::function<PathAccess(const std::string& path)> accessOf = {};
};

struct ProgramIo {
  FileSystem& fs;
  // Whether the screen has a terminal behind it. Without one the usage
  // text goes to `out`, a failure's message to `err`, and the editors refuse.
  bool terminal;
  std::ostream& out;
  std::ostream& err;
  PendingSignal pendingSignal;
  // The message of the failure that ended the run, as plain text; kept so
  // that main() can still print it when the terminal fails to start.
  std::string trappedMessage = {};
  // The plain words that follow it: what failed and what to do. Printed to
  // `err` after the message without a terminal; main() prints them once it
  // has given the terminal back.
  std::string trappedWords = {};
  // On a terminal, what the run did ("18 users: nine lists written to
  // ..."), for main() to print below the last picture; "" without one.
  std::string doneWords = {};
  RunSurroundings surroundings = {};
  // Handed to the list run: tests set 0, so that each line of the user list
  // is a write of its own.
  std::size_t userListFlushThreshold = kUserListFlushThreshold;
  // When the run started, at the board's offset then, for the web page.
  std::optional<BoardMoment> madeAt = {};
  // The time and local calendar the history's periods follow.
  HistoryInputs historyInputs = {};
  // What the list run measures its own length by, for the figures for
  // monitoring.
  SteadyClock steadyClock = {};
  // How the file system names its files, as the terminal's locale says:
  // the setup editor stores the path typed in it so.
  PathEncoding pathEncoding = PathEncoding::Bytes;
};

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitTrapped = 1;
// A signal ends the program with this plus its number.
inline constexpr int kExitInterrupted = 128;

// The status to exit with once everything is done, given the signal that is
// pending by then (0 for none): a signal that arrived after the run's last
// look at it still tells, rather than letting the run pass as finished.
int exitStatusAfter(int status, int signal);

// Runs one mode to its end and returns the exit status. A signal ends it
// with ProgramInterrupted, also one that is pending when the mode is done.
int runProgram(std::string_view commandText, TextScreen& screen, ProgramIo& io);

}  // namespace mervo
