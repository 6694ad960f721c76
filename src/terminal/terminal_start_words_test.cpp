/*
 * Compares the whole message for both kinds of trouble, so that a change of wording, spacing or
 * line end shows up.
 */
#include "terminal/terminal_start_words.h"

#include <gtest/gtest.h>

#include <string>

namespace mervo {
namespace {

// The two texts differ in the stated cause and in the package advice, which belongs to the missing
// entry.
TEST(TerminalStartWords, NameTheTerminalTypeAndTheWayOut) {
  struct Case {
    TerminalTrouble trouble;
    std::string words;
  } cases[] = {
      {TerminalTrouble::entryMissing,
       "mervo: the terminal type TERM=nonexistent is unknown here (no terminfo entry for it), so SETUP "
       "cannot draw its screen: set TERM to the type of your terminal (for example TERM=xterm-256color, or "
       "TERM=linux on the console), or install its entry (apt-get install ncurses-term).\n"},
      {TerminalTrouble::noCursorAddressing,
       "mervo: the terminal type TERM=nonexistent cannot place the cursor, so SETUP cannot draw its screen: "
       "set TERM to the type of your terminal (for example TERM=xterm-256color, or TERM=linux on the "
       "console).\n"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure report, since both run through the same checks.
    SCOPED_TRACE(c.words);
    const std::string words = terminalStartWords("nonexistent", c.trouble, "SETUP cannot draw its screen");
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(words.find("attached"), std::string::npos);
  }
}

}  // namespace
}  // namespace mervo
