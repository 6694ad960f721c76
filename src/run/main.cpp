// mervo: lists and settings editors for a Tornado BBS.

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "base/run_error.h"
#include "files/dos_name_file_system.h"
#include "platform/posix_file_system.h"
#include "run/command_text.h"
#include "run/driver.h"
#include "terminal/terminal.h"

namespace {

// MERVO_LOCK_WAIT, in seconds, overrides how long a run waits for another
// one working in the same directory.
std::chrono::milliseconds lockWait() {
  const char* text = std::getenv("MERVO_LOCK_WAIT");
  if (text == nullptr || *text == '\0') return mervo::kDefaultLockWait;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  if (*end != '\0' || !(seconds >= 0) || seconds > 86400) return mervo::kDefaultLockWait;
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

// Exit status 0 must not hide text that never arrived (a full disk behind
// stdout, a closed pipe): that is a failed run.
int afterFlushingOutput(int status) {
  std::cout.flush();
  if (!std::cout) std::cerr << "mervo: the text for standard output could not be written there.\n";
  if (status == mervo::kExitSuccess && (!std::cout || !std::cerr)) return mervo::kExitTrapped;
  return status;
}

// The local time now, as the web page shows it.
std::string timeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[32] = "";
  if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace mervo;
  installSignalHandlers();
  const std::string commandText = readCommandText(argc, argv);
  const bool listRun = selectRunMode(commandText) == RunMode::ListRun;
  const bool terminalThere = haveTerminal();

  // The list run reads no keys: its terminal is started only to show the
  // last screen, so Ctrl+C stays an ordinary interrupt during the scan.
  std::unique_ptr<Terminal> terminal;
  if (terminalThere && !listRun) terminal = Terminal::open();

  PosixFileSystem disk({.pendingSignal = pendingSignal, .lockWait = lockWait(), .unnamedTemporaries = true});
  std::error_code unknown;
  DosNameFileSystem fs(disk, std::filesystem::current_path(unknown).string());
  TextScreen screen(terminal.get());
  ProgramIo io{fs, terminal != nullptr || (listRun && terminalThere), std::cout, std::cerr, pendingSignal};
  io.madeAt = timeNow();
  int status = kExitSuccess;
  try {
    status = runProgram(commandText, screen, io);
  } catch (const ProgramInterrupted& interrupted) {
    status = kExitInterrupted + interrupted.signal();
  }
  if (listRun && terminalThere && status < kExitInterrupted) {
    terminal = Terminal::open();
    // A terminal that cannot be started (an unknown TERM) must not hide a failure.
    if (!terminal) std::cerr << io.trappedMessage;
  }
  if (terminal) terminal->close(screen);
  // One last look: a signal that came while the terminal was given back.
  return exitStatusAfter(afterFlushingOutput(status), pendingSignal());
}
