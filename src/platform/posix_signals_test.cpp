#include "platform/posix_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <map>
#include <string>
#include <thread>

namespace mervo {
namespace {

using SignalAction = struct sigaction;

// Puts every signal's action back after the test.
class SavedActions {
 public:
  SavedActions() {
    for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, nullptr, &saved_[signal]);
  }
  ~SavedActions() {
    for (int signal = 1; signal < NSIG; ++signal) {
      if (signal != SIGKILL && signal != SIGSTOP) sigaction(signal, &saved_[signal], nullptr);
    }
    clearPendingSignal();
  }

 private:
  std::map<int, SignalAction> saved_;
};

bool isIgnored(int signal) {
  SignalAction action{};
  sigaction(signal, nullptr, &action);
  return action.sa_handler == SIG_IGN;
}

bool isNoted(int signal) {
  const auto noted = notedSignals();
  return std::find(noted.begin(), noted.end(), signal) != noted.end();
}

TEST(Signals, HandlersOnlyNoteTheFirstSignal) {
  SavedActions saved;
  clearPendingSignal();
  installSignalHandlers();
  installSignalHandlers();  // twice is harmless
  EXPECT_EQ(pendingSignal(), 0);
  raise(SIGTERM);
  EXPECT_EQ(pendingSignal(), SIGTERM);
  raise(SIGINT);
  raise(SIGHUP);
  EXPECT_EQ(pendingSignal(), SIGTERM);
  clearPendingSignal();
  raise(SIGHUP);
  EXPECT_EQ(pendingSignal(), SIGHUP);
}

// Each of these would end the process at once by default, between two
// renames of a commit as well: noted instead, it ends the run at its next
// look. (Run in this process: a signal that is not handled ends the test.)
TEST(Signals, EverySignalThatWouldEndTheProcessIsNoted) {
  SavedActions saved;
  const std::map<int, std::string> cases = {
      {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},       {SIGQUIT, "SIGQUIT"},   {SIGUSR1, "SIGUSR1"},
      {SIGUSR2, "SIGUSR2"}, {SIGPIPE, "SIGPIPE"},     {SIGALRM, "SIGALRM"},   {SIGTERM, "SIGTERM"},
      {SIGXCPU, "SIGXCPU"}, {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"},   {SIGIO, "SIGIO"},
      {SIGPWR, "SIGPWR"},   {SIGRTMIN, "SIGRTMIN"},   {SIGRTMAX, "SIGRTMAX"}, {SIGRTMIN + 3, "SIGRTMIN+3"}};
  installSignalHandlers();
  for (const auto& [signal, name] : cases) {
    SCOPED_TRACE(name);
    clearPendingSignal();
    raise(signal);
    EXPECT_EQ(pendingSignal(), signal);
  }
}

// A fault cannot wait for a look (the handler would return to the fault);
// the terminal's rescue and the default action take it.
TEST(Signals, FaultsKeepTheirCourse) {
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGKILL, SIGSTOP, SIGCHLD}) {
    SCOPED_TRACE(signal);
    EXPECT_FALSE(isNoted(signal));
  }
}

// Writing past the file size limit is a failed write, not the end of the
// process.
TEST(Signals, TheFileSizeLimitSignalIsIgnored) {
  SavedActions saved;
  signal(SIGXFSZ, SIG_DFL);
  installSignalHandlers();
  EXPECT_TRUE(isIgnored(SIGXFSZ));
  EXPECT_FALSE(isNoted(SIGXFSZ));
}

TEST(Signals, ASignalStartedIgnoredStaysIgnored) {
  SavedActions saved;
  signal(SIGHUP, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGINT, SIG_DFL);
  installSignalHandlers();
  EXPECT_TRUE(isIgnored(SIGHUP));
  EXPECT_TRUE(isIgnored(SIGPIPE));
  EXPECT_FALSE(isIgnored(SIGINT));
  clearPendingSignal();
  raise(SIGHUP);
  raise(SIGPIPE);
  EXPECT_EQ(pendingSignal(), 0);
}

TEST(Signals, TheLookEndsTheRunOnlyWhenASignalIsPending) {
  int pending = 0;
  const PendingSignal look = [&pending] { return pending; };
  EXPECT_NO_THROW(endIfSignalled(look));
  EXPECT_NO_THROW(endIfSignalled(PendingSignal{}));
  pending = SIGQUIT;
  try {
    endIfSignalled(look);
    ADD_FAILURE() << "a pending signal did not end the run";
  } catch (const ProgramInterrupted& interrupted) {
    EXPECT_EQ(interrupted.signal(), SIGQUIT);
  }
}

// The history's writer and the flushes look for a signal from threads of
// their own, while the handler runs on whichever thread the signal found:
// the flag is shared between them (ThreadSanitizer's build checks it).
TEST(Signals, ASignalTakenOnOneThreadIsSeenOnAnother) {
  SavedActions saved;
  installSignalHandlers();
  for (const bool takenByTheLooker : {false, true}) {
    SCOPED_TRACE(takenByTheLooker ? "taken by the looking thread's partner" : "taken by the main thread");
    clearPendingSignal();
    std::thread looker([takenByTheLooker] {
      if (takenByTheLooker) {
        raise(SIGHUP);  // raise() sends it to this thread
        return;
      }
      while (pendingSignal() == 0) std::this_thread::yield();
      EXPECT_EQ(pendingSignal(), SIGTERM);
    });
    if (takenByTheLooker) {
      looker.join();
      EXPECT_EQ(pendingSignal(), SIGHUP);
    } else {
      raise(SIGTERM);
      looker.join();
    }
  }
}

}  // namespace
}  // namespace mervo
