/*
 * Checks which message an error number and location select, and that the screen and plain-text
 * forms carry it. The screen tests draw on a TextScreen whose backend counts beeps, then compare
 * rows, single cells, colours and the cursor. Numbers and locations are written out as figures
 * instead of the named constants, so a changed constant shows up as a failure.
 */
#include "run/error_trap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace mervo {
namespace {

// Stands in for the terminal behind the screen. waitKey throws, so a trap that waited for a key
// would fail the test instead of hanging.
class BeepCounter : public ScreenBackend {
 public:
  void show(const ScreenPicture&) override {}
  std::string waitKey(const ScreenPicture&) override { throw std::logic_error("no keys here"); }
  void beep() override { ++beeps; }
  int beeps = 0;
};

class ErrorTrapTest : public ::testing::Test {
 protected:
  ErrorTrapTest() { screen.clearScreen(); }

  // The text of `length` cells from (row, column), each checked for red on black.
  std::string redText(int row, int column, int length) {
    // The colour checks use EXPECT, so a wrong cell is reported with its place and the text is
    // still returned for comparison.
    std::string text;
    for (int c = column; c < column + length; ++c) {
      const Cell& cell = screen.cell(row, c);
      EXPECT_EQ(cell.fg, 4) << "row " << row << " column " << c;
      EXPECT_EQ(cell.bg, 0) << "row " << row << " column " << c;
      text.push_back(static_cast<char>(cell.ch));
    }
    return text;
  }

  // Must stay declared before `screen`, which holds its address: members are built in this order
  // and destroyed in reverse, so the backend outlives the screen.
  BeepCounter backend;
  TextScreen screen{&backend};
};

TEST(SignedNumberText, BlankOrMinusThenDigitsThenOneBlank) {
  EXPECT_EQ(signedNumberText(0), " 0 ");
  EXPECT_EQ(signedNumberText(76), " 76 ");
  EXPECT_EQ(signedNumberText(333), " 333 ");
  EXPECT_EQ(signedNumberText(-5), "-5 ");
  // The smallest 64-bit value has no positive counterpart, so code that negated it before printing
  // would overflow.
  EXPECT_EQ(signedNumberText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808 ");
}

// Each special pair is tried with one half changed: 53 at other locations, and other numbers at
// 222 and 333. All of these must fall back to the general message.
TEST(RunErrorMessage, OnlyFileNotFoundAtTheTwoListRunLocationsHasItsOwnMessage) {
  EXPECT_EQ(runErrorMessage(53, 222), RunErrorMessage::SetupFileMissing);
  EXPECT_EQ(runErrorMessage(53, 333), RunErrorMessage::UserFileMissing);
  EXPECT_EQ(runErrorMessage(53, 137), RunErrorMessage::General);
  EXPECT_EQ(runErrorMessage(53, 0), RunErrorMessage::General);
  EXPECT_EQ(runErrorMessage(76, 222), RunErrorMessage::General);
  EXPECT_EQ(runErrorMessage(76, 333), RunErrorMessage::General);
  EXPECT_EQ(runErrorMessage(62, 222), RunErrorMessage::General);
}

TEST_F(ErrorTrapTest, SetupFileMessageStandsOnRows11And12) {
  showRunError(screen, 53, 222);

  const std::string setup = "Can't Find File \"SETUP.DAT\"";
  const std::string advice = "Please, Run \"MERVO /setup\" To Configure Program";
  EXPECT_EQ(redText(11, 28, static_cast<int>(setup.size())), setup);
  EXPECT_EQ(redText(12, 18, static_cast<int>(advice.size())), advice);
  // Column 28 means 27 blanks before the text. Comparing the full 80 cells also shows that nothing
  // else was drawn on the row.
  EXPECT_EQ(screen.rowText(11), std::string(27, ' ') + setup + std::string(80 - 27 - setup.size(), ' '));
  EXPECT_EQ(screen.rowText(12), std::string(17, ' ') + advice + std::string(80 - 17 - advice.size(), ' '));
  for (int row : {1, 10, 13, 25}) EXPECT_EQ(screen.rowText(row), std::string(80, ' ')) << row;
  // The line end after the advice on row 12 leaves the cursor at the start of row 13.
  EXPECT_EQ(screen.cursorRow(), 13);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(backend.beeps, 1);
}

TEST_F(ErrorTrapTest, UserFileMessageStandsOnRows11And12) {
  showRunError(screen, 53, 333);

  const std::string users = "Can't Find File \"USERS.TOR\" In Selected Path";
  const std::string advice = "Please, Run \"MERVO /setup\" To Configure Program";
  EXPECT_EQ(screen.rowText(11), std::string(18, ' ') + users + std::string(80 - 18 - users.size(), ' '));
  EXPECT_EQ(redText(11, 19, static_cast<int>(users.size())), users);
  EXPECT_EQ(redText(12, 18, static_cast<int>(advice.size())), advice);
  EXPECT_EQ(screen.cursorRow(), 13);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(backend.beeps, 1);
}

TEST_F(ErrorTrapTest, GeneralMessageFollowsTwoLineEndsWhereTheCursorStands) {
  struct Case {
    int number;
    int location;
    const char* line;
  } cases[] = {
      {76, 222, " Warning!!! Error # 76 in line # 222 . Please Connect To Author at 2:463/59.37!"},
      {53, 137, " Warning!!! Error # 53 in line # 137 . Please Connect To Author at 2:463/59.37!"},
      {53, 0, " Warning!!! Error # 53 in line # 0 . Please Connect To Author at 2:463/59.37!"},
      {61, 333, " Warning!!! Error # 61 in line # 333 . Please Connect To Author at 2:463/59.37!"},
      {5, 0, " Warning!!! Error # 5 in line # 0 . Please Connect To Author at 2:463/59.37!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(generalErrorLine(c.number, c.location), c.line);

    // Over an editor's screen: nothing is cleared, only the message's cells change.
    BeepCounter counter;
    // A screen and counter for each case, since colours, cursor and beeps would otherwise carry
    // over from the case before.
    TextScreen editor{&counter};
    editor.setColors(1, 3);
    editor.clearScreen();
    for (int row = 1; row <= 25; ++row) {
      editor.moveCursor(row, 1);
      editor.writeText(std::string(80, 'x'));
    }
    // Starting in mid-row shows that the message still begins in column 1: the line ends lead from
    // row 5 to 6 and 7, and the one after the message to row 8.
    editor.moveCursor(5, 40);
    showRunError(editor, c.number, c.location);

    const std::string line = c.line;
    // The message is shorter than the row, and the editor's x cells behind it must survive.
    std::string expectedRow = line + std::string(80 - line.size(), 'x');
    EXPECT_EQ(editor.rowText(7), expectedRow);
    EXPECT_EQ(editor.rowText(5), std::string(80, 'x'));
    EXPECT_EQ(editor.rowText(6), std::string(80, 'x'));
    EXPECT_EQ(editor.rowText(8), std::string(80, 'x'));
    EXPECT_EQ(editor.cell(7, 1), (Cell{' ', 4, 0}));
    EXPECT_EQ(editor.cell(7, static_cast<int>(line.size())), (Cell{'!', 4, 0}));
    // The first cell past the message keeps the editor's colours 1 on 3, so the red on black does
    // not spread to the end of the row.
    EXPECT_EQ(editor.cell(7, static_cast<int>(line.size()) + 1), (Cell{'x', 1, 3}));
    EXPECT_EQ(editor.cursorRow(), 8);
    EXPECT_EQ(editor.cursorColumn(), 1);
    EXPECT_EQ(editor.foreground(), 4);
    EXPECT_EQ(editor.background(), 0);
    EXPECT_EQ(counter.beeps, 1);
  }
}

TEST_F(ErrorTrapTest, GeneralMessageOnTheBottomRowScrollsLikeAnyLine) {
  screen.moveCursor(25, 1);
  screen.writeText("row 25");
  // Lines scroll within rows 1 to 24, and row 25 stays put. The message is written on row 24 and
  // its own line end moves it up to row 23, leaving row 24 empty with the cursor on it.
  screen.moveCursor(24, 10);
  showRunError(screen, 76, 333);

  const std::string line = " Warning!!! Error # 76 in line # 333 . Please Connect To Author at 2:463/59.37!";
  EXPECT_EQ(screen.rowText(23), line + std::string(80 - line.size(), ' '));
  EXPECT_EQ(screen.rowText(24), std::string(80, ' '));
  EXPECT_EQ(screen.rowText(25).substr(0, 6), "row 25");
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(backend.beeps, 1);
}

// Unlike on the screen, the general text begins with its warning line and not with two line ends.
TEST(RunErrorText, TheSameMessagesAsPlainLines) {
  EXPECT_EQ(runErrorText(53, 222),
            "Can't Find File \"SETUP.DAT\"\n"
            "Please, Run \"MERVO /setup\" To Configure Program\n");
  EXPECT_EQ(runErrorText(53, 333),
            "Can't Find File \"USERS.TOR\" In Selected Path\n"
            "Please, Run \"MERVO /setup\" To Configure Program\n");
  EXPECT_EQ(runErrorText(76, 222),
            " Warning!!! Error # 76 in line # 222 . Please Connect To Author at 2:463/59.37!\n");
  EXPECT_EQ(runErrorText(53, 137),
            " Warning!!! Error # 53 in line # 137 . Please Connect To Author at 2:463/59.37!\n");
}

}  // namespace
}  // namespace mervo
