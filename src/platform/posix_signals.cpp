#include "platform/posix_signals.h"

#include <signal.h>

#include <atomic>
#include <vector>

namespace mervo {

namespace {

// Set by the handler on whichever thread the signal found, and looked at
// by the run's other threads too (the history's writer, the flushes): a
// volatile sig_atomic_t is only for a handler and the thread it
// interrupted. A lock-free atomic is as safe in a handler, and orders the
// look on any thread.
std::atomic<int> pending = 0;
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void noteSignal(int signal) {
  int none = 0;
  pending.compare_exchange_strong(none, signal);
}

// Every signal whose default ends the process, but the faults, which a
// handler that returns cannot end cleanly, SIGXFSZ, which is ignored, and
// SIGKILL and SIGSTOP, which cannot be caught.
std::vector<int> endingSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,
                              SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR};
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

const std::vector<int>& noted() {
  static const std::vector<int> signals = endingSignals();
  return signals;
}

bool ignored(int signal) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN;
}

}  // namespace

void installSignalHandlers() {
  for (int signal : noted()) {
    if (ignored(signal)) continue;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a waiting read returns at once
    sigaction(signal, &action, nullptr);
  }
  // A file grown to the size limit (ulimit -f) would otherwise end the run
  // with no word said; ignored, the write fails with EFBIG and the run
  // reports it, its files left as they were.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

int pendingSignal() {
  return pending.load();
}

void clearPendingSignal() {
  pending.store(0);
}

std::span<const int> notedSignals() {
  return noted();
}

}  // namespace mervo
