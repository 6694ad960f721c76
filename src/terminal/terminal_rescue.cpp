#include "terminal/terminal_rescue.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace mervo {

namespace {

// The faults: a handler that returned would meet the fault again, so they
// cannot wait for the key loop.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kMaxSignal = 65;

struct Rescue {
  volatile sig_atomic_t armed = 0;
  int fd = -1;
  termios modes{};
  char restore[256]{};
  std::size_t restoreLength = 0;
  // Two, so that one is complete whenever a signal comes: the handler
  // writes the one `ending` names, an update fills the other first.
  char endings[2][64]{};
  std::size_t endingLengths[2]{};
  volatile sig_atomic_t ending = 0;
  struct sigaction previous[kMaxSignal] {};
  bool installed[kMaxSignal]{};
};
Rescue rescue;

// Only async-signal-safe calls: write, tcsetattr, sigaction, raise.
extern "C" void rescueTerminal(int signal) {
  if (rescue.armed) {
    rescue.armed = 0;
    if (rescue.restoreLength > 0) {
      ssize_t ignored = write(rescue.fd, rescue.restore, rescue.restoreLength);
      (void)ignored;
    }
    const int current = rescue.ending;
    if (rescue.endingLengths[current] > 0) {
      ssize_t ignored = write(rescue.fd, rescue.endings[current], rescue.endingLengths[current]);
      (void)ignored;
    }
    tcsetattr(rescue.fd, TCSANOW, &rescue.modes);
  }
  if (signal > 0 && signal < kMaxSignal && rescue.installed[signal]) {
    sigaction(signal, &rescue.previous[signal], nullptr);
    rescue.installed[signal] = false;
  }
  raise(signal);  // delivered, to the earlier action, once this handler returns
}

}  // namespace

void armTerminalRescue(int fd, const termios& modes, std::string_view restore) {
  disarmTerminalRescue();
  rescue.fd = fd;
  rescue.modes = modes;
  rescue.restoreLength = std::min(restore.size(), sizeof rescue.restore - 1);
  std::memcpy(rescue.restore, restore.data(), rescue.restoreLength);
  for (int signal : kFatalSignals) {
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = rescueTerminal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &rescue.previous[signal]);
    rescue.installed[signal] = true;
  }
  rescue.armed = 1;
}

void disarmTerminalRescue() {
  rescue.armed = 0;
  for (int signal : kFatalSignals) {
    if (!rescue.installed[signal]) continue;
    sigaction(signal, &rescue.previous[signal], nullptr);
    rescue.installed[signal] = false;
  }
}

void setTerminalRescueEnding(std::string_view ending) {
  const int next = 1 - rescue.ending;
  rescue.endingLengths[next] = std::min(ending.size(), sizeof rescue.endings[next] - 1);
  std::memcpy(rescue.endings[next], ending.data(), rescue.endingLengths[next]);
  rescue.ending = next;
}

}  // namespace mervo
