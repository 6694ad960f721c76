/*
 * Checks which signals are noted and which stay ignored, and that a crash writes the rescue
 * strings before it kills the process. Signal actions belong to the whole test process, so the
 * tests that change them in the parent hold a SavedActions; the death tests arm the rescue in a
 * forked child, whose actions vanish with it.
 */
#include "terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace mervo {
namespace {

using SignalAction = struct sigaction;

// Puts the given signals' actions back after the test.
class SavedActions {
 public:
  SavedActions() {
    // A null new action makes sigaction report the current one without changing it.
    for (int i = 0; i < 4; ++i) sigaction(kSignals[i], nullptr, &saved_[i]);
  }
  ~SavedActions() {
    for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &saved_[i], nullptr);
    // The pending signal outlives a test as well, so it is dropped along with the handlers.
    clearPendingSignal();
  }
  static constexpr int kSignals[4] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

 private:
  SignalAction saved_[4];
};

bool isIgnored(int signal) {
  SignalAction action{};
  sigaction(signal, nullptr, &action);
  return action.sa_handler == SIG_IGN;
}

TEST(Signals, HandlersOnlyNoteTheFirstSignal) {
  SavedActions saved;
  clearPendingSignal();
  installSignalHandlers();
  installSignalHandlers();  // twice is harmless
  EXPECT_EQ(pendingSignal(), 0);
  // raise returns after the handler has run, so the flag can be checked at once.
  raise(SIGTERM);
  EXPECT_EQ(pendingSignal(), SIGTERM);
  raise(SIGINT);
  raise(SIGHUP);
  EXPECT_EQ(pendingSignal(), SIGTERM);
  clearPendingSignal();
  // The handler is still installed after earlier deliveries, so a cleared flag can be set again.
  raise(SIGHUP);
  EXPECT_EQ(pendingSignal(), SIGHUP);
}

// Writing past the file size limit is a failed write, not the end of the
// process.
TEST(Signals, TheFileSizeLimitSignalIsIgnored) {
  SavedActions saved;
  // Starting from the default action shows that it is installSignalHandlers that sets the
  // ignoring.
  signal(SIGXFSZ, SIG_DFL);
  installSignalHandlers();
  EXPECT_TRUE(isIgnored(SIGXFSZ));
}

TEST(Signals, ASignalStartedIgnoredStaysIgnored) {
  SavedActions saved;
  signal(SIGHUP, SIG_IGN);
  signal(SIGINT, SIG_DFL);
  installSignalHandlers();
  EXPECT_TRUE(isIgnored(SIGHUP));
  EXPECT_FALSE(isIgnored(SIGINT));
  clearPendingSignal();
  // With the default action this would kill the test process; ignored, it leaves nothing pending.
  raise(SIGHUP);
  EXPECT_EQ(pendingSignal(), 0);
}

TEST(SignalsDeathTest, ACrashRestoresTheTerminalThenTakesItsCourse) {
  GTEST_FLAG_SET(death_test_style, "fast");
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  termios modes{};
  EXPECT_EXIT(
      {
        armTerminalRescue(channel[1], modes, "\x1b[?25hback");
        setTerminalRescueEnding(" at row 3");
        setTerminalRescueEnding(" below");  // the last one counts
        std::abort();
      },
      testing::KilledBySignal(SIGABRT), "");
  close(channel[1]);
  char text[32] = {};
  const ssize_t n = read(channel[0], text, sizeof text);
  close(channel[0]);
  EXPECT_EQ(std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0), "\x1b[?25hback below");
}

TEST(SignalsDeathTest, DisarmedRescueWritesNothing) {
  GTEST_FLAG_SET(death_test_style, "fast");
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  termios modes{};
  EXPECT_EXIT(
      {
        armTerminalRescue(channel[1], modes, "back");
        disarmTerminalRescue();
        raise(SIGQUIT);
      },
      testing::KilledBySignal(SIGQUIT), "");
  close(channel[1]);
  char text[8];
  // Both write ends are closed by now, so 0 means an empty pipe and not a wait.
  EXPECT_EQ(read(channel[0], text, sizeof text), 0);
  close(channel[0]);
}

}  // namespace
}  // namespace mervo
