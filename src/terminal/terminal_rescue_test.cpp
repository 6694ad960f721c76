/*
 * Lets a forked child crash with the rescue armed on a pipe, then reads in the parent what the
 * child wrote. A pipe stands in for the terminal; tcsetattr fails on it without effect, so zeroed
 * modes will do.
 */
#include "terminal/terminal_rescue.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace mervo {
namespace {

TEST(TerminalRescueDeathTest, ACrashRestoresTheTerminalThenTakesItsCourse) {
  // The fast style forks right here, so the child shares the pipe opened below.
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
  // The parent's write end must be closed too, or the read could wait forever when nothing was
  // written.
  close(channel[1]);
  char text[32] = {};
  const ssize_t n = read(channel[0], text, sizeof text);
  close(channel[0]);
  EXPECT_EQ(std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0), "\x1b[?25hback below");
}

TEST(TerminalRescueDeathTest, DisarmedRescueWritesNothing) {
  GTEST_FLAG_SET(death_test_style, "fast");
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  termios modes{};
  EXPECT_EXIT(
      {
        armTerminalRescue(channel[1], modes, "back");
        disarmTerminalRescue();
        raise(SIGABRT);
      },
      testing::KilledBySignal(SIGABRT), "");
  close(channel[1]);
  char text[8];
  // A read of 0 is the end of the pipe: the child died without writing a byte.
  EXPECT_EQ(read(channel[0], text, sizeof text), 0);
  close(channel[0]);
}

}  // namespace
}  // namespace mervo
