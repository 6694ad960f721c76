#include "run/driver.h"

#include <new>

#include "base/run_error.h"
#include "config/setup_editor.h"
#include "run/closing_screen.h"
#include "run/command_text.h"
#include "run/error_trap.h"
#include "run/list_run.h"
#include "run/usage_screen.h"
#include "scripts/script_settings_editor.h"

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
         << " is a full-screen editor and needs a terminal (80x25); none is attached.\n";
  return true;
}

// A signal that came after the mode's last look (the editor's last key, the
// list run's commit) still ends the run as interrupted: whoever sent it must
// not be told that the program finished normally.
void endIfSignalled(const ProgramIo& io) {
  if (!io.pendingSignal) return;
  if (int signal = io.pendingSignal()) throw ProgramInterrupted(signal);
}

void runMode(RunMode mode, TextScreen& screen, ProgramIo& io, ErrorLocation& location) {
  switch (mode) {
    case RunMode::SetupEditor:
      location.set(kLocationOutput);
      runSetupEditor(screen, io.fs);
      break;
    case RunMode::ScriptEditor:
      location.set(kLocationOutput);
      runScriptSettingsEditor(screen, io.fs);
      break;
    case RunMode::ListRun:
      runListRun(io.fs, location, io.pendingSignal, io.userListFlushThreshold, io.madeAt);
      break;
    case RunMode::Usage:
      break;
  }
  endIfSignalled(io);
  showClosingScreen(screen);
}

int trap(TextScreen& screen, ProgramIo& io, int number, int location) {
  showRunError(screen, number, location);
  io.trappedMessage = runErrorText(number, location);
  if (!io.terminal) {
    io.err << io.trappedMessage;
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
  try {
    screen.clearScreen();
    const RunMode mode = selectRunMode(commandText);
    if (mode == RunMode::Usage) {
      return showUsageOn(screen, io) ? kExitSuccess : kExitTrapped;
    }
    if ((mode == RunMode::SetupEditor || mode == RunMode::ScriptEditor) && refuseWithoutTerminal(mode, io)) {
      return kExitTrapped;
    }
    runMode(mode, screen, io, location);
    return kExitSuccess;
  } catch (const RunError& error) {
    return trap(screen, io, error.number(), location.current());
  } catch (const std::bad_alloc&) {
    return trap(screen, io, kOutOfMemory, location.current());
  }
}

}  // namespace mervo
