#pragma once
// Plain English after the error trap's message: what failed, named by its
// full path with the system's reason, and what to do about it. Pure logic:
// whatever needs the operating system (directories, the user's name, the
// mount point) comes in through WordsContext.

#include <functional>
#include <string>
#include <string_view>

#include "base/install_paths.h"
#include "base/path_access.h"
#include "base/run_error.h"
#include "run/command_text.h"

namespace mervo {

struct WordsContext {
  RunMode mode = RunMode::ListRun;
  // Where mervo was started: the directory it took setup.dat and the script
  // settings files from.
  std::string startDirectory;
  // setup.dat as it is spelled in the start directory; "" when unknown.
  std::string setupFileName;
  // The current directory when the failure happened: relative paths are
  // taken from here (the Tornado directory once the list run has entered it).
  std::string currentDirectory;
  // Who runs mervo; "" when unknown.
  std::string userName;
  // The mount point of the file system that holds the failing path; "" when
  // unknown.
  std::string mountPoint;
  std::string sampleDirectory = std::string(kSampleDirectory);
  // What the system tells of an absolute path (its owner, its bits, the
  // running user's access); unset when nothing can be asked.
  std::function<PathAccess(const std::string& path)> accessOf = {};
  // The words stand below an editor that stayed open after a failed save:
  // the SysOp tries again with F10, not by starting mervo anew.
  bool editorStaysOpen = false;
};

// One or two lines, each ended by "\n", for the failure with error `number`
// at `location`: the words' table's, chosen by the kind of the failure, the
// role of its path, the number and the errno, and said from the facts the
// thrower gave. Control bytes in them are shown as \xNN.
std::string plainWords(int number, int location, const FailureFacts& facts, const WordsContext& context);

// `text` with its lines broken at blanks so that none is longer than
// `width` where it can be helped, for a terminal of that width.
std::string wrapWords(std::string_view text, std::size_t width);

}  // namespace mervo
