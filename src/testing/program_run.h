#pragma once
// For tests: the whole program, from the command text to its exit status,
// over a given file system, with keys queued on a screen model and no
// signal ever arriving.

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>

#include "run/driver.h"
#include "text/text_screen.h"

namespace mervo {

struct ProgramOutcome {
  int status;
  // The trap's message as plain text; "" when the run was not trapped.
  std::string trapped;
  // The plain words after it, and what the run printed to stderr.
  std::string words;
  std::string err;
};

struct ProgramRunOptions {
  std::string_view keys = {};
  bool terminal = true;
  std::size_t userListFlushThreshold = kUserListFlushThreshold;
};

inline ProgramOutcome runWholeProgram(std::string_view commandText, FileSystem& fs,
                                      const ProgramRunOptions& options = {}) {
  TextScreen screen;
  screen.queueKeys(options.keys);
  std::ostringstream out, err;
  ProgramIo io{fs, options.terminal, out, err, [] { return 0; }};
  io.userListFlushThreshold = options.userListFlushThreshold;
  int status = runProgram(commandText, screen, io);
  return {status, io.trappedMessage, io.trappedWords, err.str()};
}

}  // namespace mervo
