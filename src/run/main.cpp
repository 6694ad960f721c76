// mervo: lists and settings editors for a Tornado BBS.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "base/run_error.h"
#include "files/dos_name_file_system.h"
#include "platform/posix_file_system.h"
#include "platform/posix_local_calendar.h"
#include "platform/posix_mounts.h"
#include "platform/posix_output_file.h"
#include "platform/posix_path_access.h"
#include "platform/posix_signals.h"
#include "run/command_text.h"
#include "run/driver.h"
#include "run/lock_wait.h"
#include "run/plain_words.h"
#include "terminal/terminal.h"

namespace {

// How long a run waits for another one working in the same directory;
// nullopt, after words on stderr, when MERVO_LOCK_WAIT is not a wait.
std::optional<std::chrono::milliseconds> lockWait() {
  const char* text = std::getenv(mervo::kLockWaitVariable);
  if (text == nullptr || *text == '\0') return mervo::kDefaultLockWait;
  const auto wait = mervo::lockWaitFrom(text);
  if (!wait) std::cerr << mervo::badLockWaitWords(text) << std::flush;
  return wait;
}

// Exit status 0 must not hide text that never arrived (a full disk behind
// stdout, a closed pipe): that is a failed run.
int afterFlushingOutput(int status) {
  std::cout.flush();
  if (!std::cout) std::cerr << "mervo: the text for standard output could not be written there.\n";
  if (status == mervo::kExitSuccess && (!std::cout || !std::cerr)) return mervo::kExitTrapped;
  return status;
}

// Words below the picture break before the 80th column, so that the
// terminal never cuts a word in two.
constexpr std::size_t kWordsWidth = 79;

std::string currentDirectory() {
  std::error_code error;
  std::filesystem::path here = std::filesystem::current_path(error);
  return error ? std::string() : here.string();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace mervo;
  installSignalHandlers();
  const std::string commandText = readCommandText(argc, argv);
  const bool listRun = selectRunMode(commandText) == RunMode::ListRun;
  // --help and --version print their text and leave the screen alone.
  const bool terminalThere = haveTerminal() && commandOption(commandText) == CommandOption::None;
  // Every mode that works on files takes a lock; the usage and the options
  // do not, and say their text whatever the wait.
  const bool locks =
      commandOption(commandText) == CommandOption::None && selectRunMode(commandText) != RunMode::Usage;
  const auto wait = locks ? lockWait() : kDefaultLockWait;
  if (!wait) return kExitTrapped;

  // The list run reads no keys: its terminal is started only to show the
  // last screen, so Ctrl+C stays an ordinary interrupt during the scan.
  std::unique_ptr<Terminal> terminal;
  if (terminalThere && !listRun) terminal = Terminal::open(pendingSignal);
  // An editor on a terminal curses cannot work on says why, not that no
  // terminal is there.
  const RunMode mode = selectRunMode(commandText);
  if (terminalThere && !terminal && (mode == RunMode::SetupEditor || mode == RunMode::ScriptEditor)) {
    const std::string why = Terminal::whyNotOpened(
        std::string(mode == RunMode::SetupEditor ? "SETUP" : "SETTRS") + " cannot draw its screen");
    if (!why.empty()) {
      std::cerr << wrapWords(why, kWordsWidth) << std::flush;
      return kExitTrapped;
    }
  }

  // A run without its lock says so: at once without a terminal, below the
  // last picture with one.
  std::string lockWords;
  const auto sayLocksUnavailable = [&](const std::string& directory, int systemError) {
    const std::string words = locksUnavailableWords(directory, systemError);
    if (terminalThere) {
      lockWords = words;
    } else {
      std::cerr << words << std::flush;
    }
  };
  // A wait for another run says so at once: over an editor's picture
  // while the editor waits (stderr would garble the screen), and put away
  // again when the wait is over; on stderr where no picture is up (the
  // list run shows its screen only at the end, and cron mails the line).
  TextScreen screen(terminal.get());
  const auto sayLockWait = [&](const std::string& directory, std::chrono::milliseconds longest) {
    const std::string words = lockWaitWords(directory, longest);
    if (terminal) {
      terminal->show(withLockWaitWords(screen, words));
    } else {
      std::cerr << (terminalThere ? wrapWords(words, kWordsWidth) : words) << std::flush;
    }
  };
  const auto endLockWait = [&] {
    if (terminal) screen.present();
  };
  PosixFileSystem disk({.pendingSignal = pendingSignal,
                        .lockWait = *wait,
                        .unnamedTemporaries = true,
                        .locksUnavailable = sayLocksUnavailable,
                        .lockWaitBegins = sayLockWait,
                        .lockWaitEnds = endLockWait,
                        .oldFilesGoAside = true});
  const std::string startDirectory = currentDirectory();
  DosNameFileSystem fs(disk, startDirectory);
  ProgramIo io{fs, terminal != nullptr || (listRun && terminalThere), std::cout, std::cerr, pendingSignal};
  io.surroundings = {startDirectory, userNameOf(::geteuid()), currentDirectory, mountPointOf, pathAccessOf};
  if (terminal) io.pathEncoding = terminal->pathEncoding();
  // One reading of the clock: the page's time is the history's.
  const PosixLocalCalendar calendar;
  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  io.madeAt = calendar.momentOf(now);
  io.historyInputs.calendar = &calendar;
  io.historyInputs.calendarFor = [](const std::string& zone) -> std::unique_ptr<LocalCalendar> {
    return std::make_unique<PosixLocalCalendar>(zone);
  };
  io.historyInputs.zoneKnown = timeZoneKnown;
  io.historyInputs.now = now;
  io.steadyClock = [] { return std::chrono::steady_clock::now().time_since_epoch(); };
  // The list run's picture comes only at its end: the history's wait is
  // said on stderr, as the directory's is.
  io.historyInputs.lockWait = *wait;
  io.historyInputs.waitBegins = [&](const std::string& path, std::chrono::milliseconds longest) {
    const std::string words = historyWaitWords(path, longest);
    std::cerr << (terminalThere ? wrapWords(words, kWordsWidth) : words) << std::flush;
  };
  int status = kExitSuccess;
  try {
    status = runProgram(commandText, screen, io);
  } catch (const ProgramInterrupted& interrupted) {
    status = kExitInterrupted + interrupted.signal();
    std::cerr << interrupted.words() << std::flush;
  }
  // The list run shows its last picture only now, unless a signal ended it.
  const bool shownLate = listRun && terminalThere && status < kExitInterrupted;
  const bool shown = terminal != nullptr || shownLate;
  if (shownLate) {
    terminal = Terminal::open(pendingSignal);
    // A terminal that cannot be started (an unknown TERM) must not hide a failure.
    if (!terminal) {
      std::cerr << io.trappedMessage
                << wrapWords(Terminal::whyNotOpened("its last screen cannot be shown"), kWordsWidth);
    }
    screen.setBackend(terminal.get());
    screen.present();  // and the trap's bell, which rang before there was a terminal
  }
  if (terminal) terminal->close(screen);
  std::cerr << wrapWords(lockWords, kWordsWidth) << std::flush;
  // Below the last picture, once the terminal is given back.
  if (shown) {
    std::cout << wrapWords(io.doneWords, kWordsWidth) << std::flush;
    std::cerr << wrapWords(io.trappedWords, kWordsWidth) << std::flush;
  }
  // One last look: a signal that came while the terminal was given back.
  return exitStatusAfter(afterFlushingOutput(status), pendingSignal());
}
