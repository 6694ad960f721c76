#include "run/driver.h"

#include <cstdio>
#include <new>
#include <optional>

#include "base/run_error.h"
#include "config/setup_config.h"
#include "config/setup_editor.h"
#include "files/file_paths.h"
#include "run/closing_screen.h"
#include "run/command_text.h"
#include "run/error_trap.h"
#include "run/list_run.h"
#include "run/plain_words.h"
#include "run/usage_screen.h"
#include "script_settings/script_settings_editor.h"
#include "text/shown_bytes.h"

namespace mervo {

namespace {

// Whether the usage got out: text that never reached a full disk or a
// closed pipe is a failure, not a success.
bool showUsageOn(TextScreen& screen, ProgramIo& io) {
  if (io.terminal) {
    showUsage(screen);
    return true;
  }
  io.out << usageText();
  io.out.flush();
  return static_cast<bool>(io.out);
}

// The editors need a keyboard and a screen; without them they refuse before
// touching any file.
bool refuseWithoutTerminal(RunMode mode, ProgramIo& io) {
  if (io.terminal) return false;
  io.err << "mervo: " << (mode == RunMode::SetupEditor ? "SETUP" : "SETTRS")
         << " is a full-screen editor and needs a terminal of at least 80x24; none is attached.\n";
  return true;
}

std::string currentDirectory(const ProgramIo& io) {
  return io.surroundings.currentDirectory ? io.surroundings.currentDirectory() : std::string();
}

// `name` as it is spelt on the disk.
std::string spelt(ProgramIo& io, const std::string& name) {
  try {
    return io.fs.foundName(name);
  } catch (const RunError&) {
    return name;
  }
}

// A line for each period whose lists a list run wrote: where, and from its
// first file to its last ("the week's lists written to /bbs/mervo as
// topcallw.lst to topulkbw.lst"); then one for the quiet lists.
std::string periodWords(const std::string& here, const ListRunOutcome& lists) {
  std::string words;
  for (const WrittenPeriodLists& period : lists.periods) {
    if (period.lists.empty()) continue;
    words += "the " + period.period + "'s lists written to " +
             fullPath(here, parentDirectory(period.lists.front())) + " as " + baseName(period.lists.front()) +
             " to " + baseName(period.lists.back()) + "\n";
  }
  if (lists.quietLists.size() == 2) {
    words += "the quiet callers written to " + fullPath(here, parentDirectory(lists.quietLists[0])) + " as " +
             baseName(lists.quietLists[0]) + " and " + baseName(lists.quietLists[1]) + "\n";
  }
  return words;
}

// The page keeps the bits the SysOp's umask gives it; a strict umask
// (077, 027) leaves a page that a web server running as another user cannot
// read, and the page then fails where nobody looks. Said, not changed.
// `reader` names who must read `file`.
std::string readableWords(ProgramIo& io, const std::string& file, const std::string& reader) {
  const std::optional<std::uint32_t> bits = io.fs.permissionBits(file);
  if (!bits || (*bits & 0004) != 0) return {};
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", *bits & 07777);
  return std::string("its permission bits are ") + mode + ", which other users may not read: " + reader +
         " user must be able to read it\n";
}

std::string pageReadWords(ProgramIo& io, const std::string& page) {
  return readableWords(io, page, "the web server's");
}

// The line that says what a mode did, shown below its last picture.
std::string doneWords(RunMode mode, ProgramIo& io, const ListRunOutcome& lists, bool saved) {
  const std::string here = currentDirectory(io);
  const std::string in = here.empty() ? std::string() : " in " + here;
  switch (mode) {
    case RunMode::ListRun:
      return std::to_string(lists.users) + (lists.users == 1 ? " user" : " users") +
             ": nine lists written to " + fullPath(here, spelt(io, "mervo")) + "\n" +
             periodWords(here, lists) +
             (lists.page.empty() ? std::string()
                                 : "the web page written to " + fullPath(here, spelt(io, lists.page)) + "\n" +
                                       pageReadWords(io, lists.page)) +
             (lists.json.empty() ? std::string()
                                 : "its JSON copy written to " + fullPath(here, spelt(io, lists.json)) +
                                       "\n" + pageReadWords(io, lists.json)) +
             (lists.metrics.empty()
                  ? std::string()
                  : "the metrics file written to " + fullPath(here, spelt(io, lists.metrics)) + "\n" +
                        readableWords(io, lists.metrics, "the node exporter's"));
    case RunMode::SetupEditor:
      return spelt(io, "setup.dat") + (saved ? " saved" + in : std::string(" not changed")) + "\n";
    case RunMode::ScriptEditor:
      return saved ? "the seven script settings files (" + spelt(io, "topcall.dat") + " to " +
                         spelt(io, "toppost.dat") + ") saved" + in + "\n"
                   : "the seven script settings files not changed\n";
    case RunMode::Usage:
      break;
  }
  return {};
}

WordsContext wordsContext(RunMode mode, ProgramIo& io, const FailureFacts& facts) {
  WordsContext context;
  context.mode = mode;
  context.startDirectory = io.surroundings.startDirectory;
  if (!context.startDirectory.empty()) {
    context.setupFileName = baseName(spelt(io, fullPath(context.startDirectory, kSetupFileName)));
  }
  context.currentDirectory = currentDirectory(io);
  context.userName = io.surroundings.userName;
  context.accessOf = io.surroundings.accessOf;
  if (io.surroundings.mountPointOf && !context.currentDirectory.empty()) {
    context.mountPoint = io.surroundings.mountPointOf(fullPath(context.currentDirectory, facts.path));
  }
  return context;
}

// What an editor shows while it stays open after a failed save: the plain
// words the trap would give, then the trap's own line, in the screen's width.
SaveFailureWords saveFailureWords(RunMode mode, ProgramIo& io, const ErrorLocation& location) {
  return [mode, &io, &location](const RunError& error) {
    WordsContext context = wordsContext(mode, io, error.facts());
    context.editorStaysOpen = true;
    const std::string words = plainWords(error.number(), location.current(), error.facts(), context);
    return wrapWords(words + runErrorText(error.number(), location.current()),
                     static_cast<std::size_t>(TextScreen::kColumns));
  };
}

void runMode(RunMode mode, TextScreen& screen, ProgramIo& io, ErrorLocation& location) {
  ListRunOutcome lists;
  bool saved = false;
  switch (mode) {
    case RunMode::SetupEditor:
      location.set(kLocationOutput);
      saved = runSetupEditor(screen, io.fs, saveFailureWords(mode, io, location), io.pathEncoding);
      break;
    case RunMode::ScriptEditor:
      location.set(kLocationOutput);
      saved = runScriptSettingsEditor(screen, io.fs, saveFailureWords(mode, io, location));
      break;
    case RunMode::ListRun:
      lists = runListRun(io.fs, location, io.pendingSignal, io.userListFlushThreshold, io.madeAt,
                         io.historyInputs, io.steadyClock);
      // Also without a terminal: what they tell needs a look even when all went well.
      for (const std::string& note : lists.notes) io.err << note << "\n";
      break;
    case RunMode::Usage:
      break;
  }
  // A signal that came after the mode's last look (the editor's last key, the
  // list run's commit) still ends the run as interrupted: whoever sent it must
  // not be told that the program finished normally.
  endIfSignalled(io.pendingSignal);
  showClosingScreen(screen);
  // Without a terminal a run that went well stays silent, so that cron
  // mails only failures.
  // The Tornado directory and the page come from the SysOp's files.
  if (io.terminal) io.doneWords = shownBytes(doneWords(mode, io, lists, saved));
}

int trap(TextScreen& screen, ProgramIo& io, RunMode mode, int number, int location,
         const FailureFacts& facts = {}) {
  showRunError(screen, number, location);
  io.trappedMessage = runErrorText(number, location);
  io.trappedWords = plainWords(number, location, facts, wordsContext(mode, io, facts));
  if (!io.terminal) {
    // The trap's own line first: scripts that match it go on working.
    io.err << io.trappedMessage << io.trappedWords;
    io.err.flush();
  }
  return kExitTrapped;
}

}  // namespace

int exitStatusAfter(int status, int signal) {
  return signal != 0 && status < kExitInterrupted ? kExitInterrupted + signal : status;
}

int runProgram(std::string_view commandText, TextScreen& screen, ProgramIo& io) {
  ErrorLocation location;
  RunMode mode = RunMode::Usage;
  try {
    // The options print their text and leave the screen as it was.
    switch (commandOption(commandText)) {
      case CommandOption::Help:
        io.out << helpText();
        io.out.flush();
        return kExitSuccess;
      case CommandOption::Version:
        io.out << versionText();
        io.out.flush();
        return kExitSuccess;
      case CommandOption::None:
        break;
    }
    screen.clearScreen();
    mode = selectRunMode(commandText);
    if (mode == RunMode::Usage) {
      return showUsageOn(screen, io) ? kExitSuccess : kExitTrapped;
    }
    if ((mode == RunMode::SetupEditor || mode == RunMode::ScriptEditor) && refuseWithoutTerminal(mode, io)) {
      return kExitTrapped;
    }
    runMode(mode, screen, io, location);
    return kExitSuccess;
  } catch (const RunError& error) {
    return trap(screen, io, mode, error.number(), location.current(), error.facts());
  } catch (const std::bad_alloc&) {
    return trap(screen, io, mode, kOutOfMemory, location.current());
  }
}

}  // namespace mervo
