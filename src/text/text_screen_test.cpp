#include "text/text_screen.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

// Every row filled with its own letter: row 1 "AAA...", row 25 "YYY...".
class MarkedScreenTest : public ::testing::Test {
 protected:
  // Places the cursor for each row instead of letting the text run on, because a line end on row
  // 24 scrolls and does not enter row 25. The 80 characters on row 25 leave the cursor pending at
  // column 81, so filling the screen scrolls nothing.
  void SetUp() override {
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      screen.moveCursor(row, 1);
      screen.writeText(marked(row));
    }
  }
  // Row 24 gives 'X' and row 25 gives 'Y', so after a scroll by one, row r must equal marked(r +
  // 1).
  static std::string marked(int row) { return std::string(80, static_cast<char>('A' + row - 1)); }

  TextScreen screen;
};

TEST(TextScreenTest, ClearScreenBlanksEveryCellInTheCurrentColours) {
  TextScreen screen;
  screen.moveCursor(7, 9);
  screen.writeText("junk");
  // Set before the clear, since the blanks take the colours current at that moment; the text at
  // row 7 shows that old cells are really overwritten.
  screen.setColors(14, 1);
  screen.clearScreen();
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(screen.readCell(row, column), 32) << row << "," << column;
      ASSERT_EQ(screen.cell(row, column), (Cell{' ', 14, 1})) << row << "," << column;
    }
  }
}

TEST(TextScreenTest, NewScreenIsBlankLightGreyOnBlackWithCursorHidden) {
  TextScreen screen;
  EXPECT_EQ(screen.cell(25, 80), (Cell{' ', 7, 0}));
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(screen.background(), 0);
  EXPECT_FALSE(screen.cursorVisible());
  EXPECT_FALSE(screen.insertMode());
}

// Each case starts at row, column and names where the cursor must stand afterwards. Column 81
// means the row is full but the line end has not happened yet: it comes with the next character or
// an explicit line end.
TEST(TextScreenTest, WritingAndTheLineEndPendingAfterColumn80) {
  struct Case {
    const char* name;
    int row, column;
    std::string text;
    bool withLineEnd;
    int endRow, endColumn;
  };
  // From row 3, column 80, "x" stops at 81, while "xy" first moves to row 4 and puts 'y' in column
  // 1, ending at column 2. A full row 10 with a line end goes to row 11, not 12, because the
  // pending line end and the explicit one count once.
  const std::vector<Case> cases = {
      {"80 characters at row 25 stay pending", 25, 1, std::string(80, 'x'), false, 25, 81},
      {"80 characters at row 24 stay pending", 24, 1, std::string(80, 'x'), false, 24, 81},
      {"one character into column 80", 3, 80, "x", false, 3, 81},
      {"a second character moves on", 3, 80, "xy", false, 4, 2},
      {"76 characters at column 3 with a line end", 10, 3, std::string(76, 'x'), true, 11, 1},
      {"a full row with a line end takes one row", 10, 1, std::string(80, 'x'), true, 11, 1},
      {"an empty line end", 10, 40, "", true, 11, 1},
      {"an empty text changes nothing", 10, 40, "", false, 10, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextScreen screen;
    screen.moveCursor(c.row, c.column);
    // The two calls differ even for an empty text: writeLine still ends the line, writeText leaves
    // the cursor alone.
    if (c.withLineEnd) {
      screen.writeLine(c.text);
    } else {
      screen.writeText(c.text);
    }
    EXPECT_EQ(screen.cursorRow(), c.endRow);
    EXPECT_EQ(screen.cursorColumn(), c.endColumn);
  }
}

TEST(TextScreenTest, WritingPastColumn80ContinuesOnTheNextRow) {
  TextScreen screen;
  screen.moveCursor(5, 79);
  // 'a' and 'b' take columns 79 and 80; 'c' then carries out the pending line end and lands in row
  // 6, column 1.
  screen.writeText("abcd");
  EXPECT_EQ(screen.rowText(5), std::string(78, ' ') + "ab");
  EXPECT_EQ(screen.rowText(6), "cd" + std::string(78, ' '));
}

TEST(TextScreenTest, SeventySixCharactersAtColumn3EndAtColumn78) {
  TextScreen screen;
  screen.moveCursor(2, 3);
  // The last character falls in column 3 + 76 - 1 = 78, which leaves two blanks on either side.
  screen.writeLine(std::string(76, '#'));
  EXPECT_EQ(screen.rowText(2), "  " + std::string(76, '#') + "  ");
  EXPECT_EQ(screen.cursorRow(), 3);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(MarkedScreenTest, FullRow25DoesNotScroll) {
  screen.moveCursor(25, 1);
  // Filling the bottom row must not disturb the rows above: the scroll waits for a character after
  // the 80th, which does not come here.
  screen.writeText(std::string(80, 'z'));
  EXPECT_EQ(screen.cursorRow(), 25);
  EXPECT_EQ(screen.cursorColumn(), 81);
  for (int row = 1; row <= 24; ++row) ASSERT_EQ(screen.rowText(row), marked(row)) << row;
  EXPECT_EQ(screen.rowText(25), std::string(80, 'z'));
}

TEST_F(MarkedScreenTest, LineEndOnRow24ScrollsRows1To24Only) {
  // Differs from the fixture's 7 on 0, so the checks below can tell that the row opened by the
  // scroll is blanked in the current colours.
  screen.setColors(2, 5);
  screen.moveCursor(24, 1);
  screen.writeLine("new");
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 1);
  // Rows 1 to 22 take the letter of the row below. Row 23 is left out because it receives row 24
  // after "new" was written over its first three cells.
  for (int row = 1; row <= 22; ++row) ASSERT_EQ(screen.rowText(row), marked(row + 1)) << row;
  EXPECT_EQ(screen.rowText(23), "new" + marked(24).substr(3));
  EXPECT_EQ(screen.rowText(24), std::string(80, ' '));
  EXPECT_EQ(screen.cell(24, 1), (Cell{' ', 2, 5}));
  EXPECT_EQ(screen.cell(23, 1), (Cell{'n', 2, 5}));
  EXPECT_EQ(screen.rowText(25), marked(25));
}

TEST_F(MarkedScreenTest, LineEndOnRow25GoesToRow24AndScrolls) {
  screen.moveCursor(25, 1);
  // Row 25 keeps its text and stays put while rows 1 to 24 move up, which frees row 24 for the
  // cursor.
  screen.writeLine("end");
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 1);
  for (int row = 1; row <= 23; ++row) ASSERT_EQ(screen.rowText(row), marked(row + 1)) << row;
  EXPECT_EQ(screen.rowText(24), std::string(80, ' '));
  EXPECT_EQ(screen.rowText(25), "end" + marked(25).substr(3));
}

TEST_F(MarkedScreenTest, TextRunningOffRow25ContinuesOnRow24) {
  screen.moveCursor(25, 80);
  // '1' fills column 80 and leaves the line end pending. '2' forces it: rows 1 to 24 scroll, the
  // cursor goes to row 24, column 1, and '2' is stored there, so the cursor ends at column 2.
  screen.writeText("12");
  EXPECT_EQ(screen.rowText(25), marked(25).substr(0, 79) + "1");
  EXPECT_EQ(screen.rowText(24), "2" + std::string(79, ' '));
  EXPECT_EQ(screen.rowText(23), marked(24));
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST(TextScreenTest, ControlCodesAreStoredAsTheirGlyphs) {
  TextScreen screen;
  // Carriage return and line feed take a cell each like other characters; only writeLine or a full
  // row ends a line. Four bytes therefore leave the cursor at column 5 of row 1.
  screen.writeText("\x04\xdb\r\n");
  EXPECT_EQ(screen.readCell(1, 1), 4);
  EXPECT_EQ(screen.readCell(1, 2), 0xDB);
  EXPECT_EQ(screen.readCell(1, 3), 13);
  EXPECT_EQ(screen.readCell(1, 4), 10);
  EXPECT_EQ(screen.cursorColumn(), 5);
}

TEST(TextScreenTest, SetColorsAffectsOnlyLaterCharacters) {
  TextScreen screen;
  screen.writeText("a");
  screen.setColors(4, 1);
  screen.writeText("b");
  // The form with one argument keeps the background, so 'c' is 15 on 1.
  screen.setColors(15);
  screen.writeText("c");
  EXPECT_EQ(screen.cell(1, 1), (Cell{'a', 7, 0}));
  EXPECT_EQ(screen.cell(1, 2), (Cell{'b', 4, 1}));
  EXPECT_EQ(screen.cell(1, 3), (Cell{'c', 15, 1}));
  EXPECT_EQ(screen.foreground(), 15);
  EXPECT_EQ(screen.background(), 1);
}

void expectIllegalCall(const std::function<void()>& call) {
  EXPECT_EQ(errorOf([&] { call(); }), 5);
}

TEST(TextScreenTest, PositionsOutsideTheScreenAreError5) {
  // Column 81 is refused even though cursorColumn can report it: it is a state that writing leads
  // to, not a cell to move to or read.
  const std::vector<std::pair<int, int>> outside = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, -1}, {25, 81}};
  TextScreen screen;
  screen.moveCursor(3, 4);
  for (const auto& position : outside) {
    // Plain names: clang 14 cannot capture structured bindings.
    const int row = position.first, column = position.second;
    SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
    expectIllegalCall([&] { screen.moveCursor(row, column); });
    expectIllegalCall([&] { screen.readCell(row, column); });
  }
  // A refused move leaves the cursor where it was.
  EXPECT_EQ(screen.cursorRow(), 3);
  EXPECT_EQ(screen.cursorColumn(), 4);
  EXPECT_NO_THROW(screen.moveCursor(25, 80));
  EXPECT_NO_THROW(screen.readCell(1, 1));
  expectIllegalCall([&] { screen.rowText(0); });
  expectIllegalCall([&] { screen.rowText(26); });
}

TEST(TextScreenTest, ColoursOutsideThePaletteAreError5) {
  TextScreen screen;
  expectIllegalCall([&] { screen.setColors(16); });
  expectIllegalCall([&] { screen.setColors(-1); });
  // The background stops at 7 while the foreground goes up to 15, so 8 is refused here though it
  // would do as a foreground.
  expectIllegalCall([&] { screen.setColors(7, 8); });
  expectIllegalCall([&] { screen.setColors(16, 0); });
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(screen.background(), 0);
  EXPECT_NO_THROW(screen.setColors(15, 7));
}

TEST(TextScreenTest, KeyCodeIsTheLastCharacter) {
  // Keys with a NUL are built with an explicit length, since a plain literal would end at the NUL.
  // "\xff" must give 255, not -1, so the character is read as unsigned. An empty key and a lone
  // NUL both give 0.
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 0},       {std::string("\0H", 2), 72},
      {"H", 72},     {"P", 80},
      {"K", 75},     {"M", 77},
      {"D", 68},     {std::string("\0D", 2), 68},
      {"\r", 13},    {"\x1b", 27},
      {"\xff", 255}, {std::string("\0", 1), 0},
  };
  for (const auto& [key, code] : cases) {
    SCOPED_TRACE(::testing::PrintToString(key));
    EXPECT_EQ(TextScreen::keyCode(key), code);
  }
}

TEST(TextScreenTest, QueuedKeysComeOutOneKeyAtATime) {
  TextScreen screen;
  EXPECT_EQ(screen.takeQueuedKey(), "");
  // Six bytes but four keys: "a", NUL with 'H', Enter, and NUL with 'D'. takeQueuedKey and waitKey
  // draw on the same queue, so the calls below can be mixed.
  screen.queueKeys(std::string("a\0H\r\0\x44", 6));
  EXPECT_EQ(screen.takeQueuedKey(), "a");
  EXPECT_EQ(screen.takeQueuedKey(), std::string("\0H", 2));
  EXPECT_EQ(screen.waitKey(), "\r");
  EXPECT_EQ(screen.waitKey(), std::string("\0D", 2));
  EXPECT_EQ(screen.takeQueuedKey(), "");
  // An empty queue is an ordinary answer for takeQueuedKey but an error for waitKey, which has no
  // backend to wait on.
  EXPECT_THROW(screen.waitKey(), std::logic_error);
}

TEST(TextScreenTest, CtrlCWhileWaitingIsAnInterrupt) {
  TextScreen screen;
  screen.queueKeys("\x03");
  try {
    screen.waitKey();
    ADD_FAILURE() << "no interrupt";
  } catch (const ProgramInterrupted& interrupted) {
    EXPECT_EQ(interrupted.signal(), SIGINT);
  }
}

// Records what the screen asks of the terminal.
class RecordingBackend : public ScreenBackend {
 public:
  // Logs the start of row 1 as well, so that the log tells which picture was shown.
  void show(const ScreenPicture& screen) override { log.push_back("show " + screen.rowText(1).substr(0, 3)); }
  std::string waitKey(const ScreenPicture&) override {
    log.push_back("wait");
    // A test must supply a key for each wait it causes: front() on an empty vector is undefined.
    std::string key = keys.front();
    keys.erase(keys.begin());
    return key;
  }
  void beep() override { log.push_back("beep"); }

  std::vector<std::string> keys;
  std::vector<std::string> log;
};

TEST(TextScreenTest, BackendShowsTheModelBeforeEveryWait) {
  RecordingBackend backend;
  // The last key is Ctrl+C. The screen shows and waits as usual before it throws, so the log still
  // ends with both entries.
  backend.keys = {"x", std::string("\0P", 2), "\x03"};
  TextScreen screen(&backend);
  screen.writeText("abc");
  EXPECT_EQ(screen.waitKey(), "x");
  screen.beep();
  EXPECT_EQ(screen.waitKey(), std::string("\0P", 2));
  screen.present();
  EXPECT_THROW(screen.waitKey(), ProgramInterrupted);
  // Each waitKey gives a show followed by a wait; beep reaches the backend at once without a show,
  // and present adds a show alone.
  const std::vector<std::string> expected = {"show abc", "wait",     "beep",     "show abc",
                                             "wait",     "show abc", "show abc", "wait"};
  EXPECT_EQ(backend.log, expected);
}

// A run that shows its screen only at the end (the list run) still
// sounds the bell its error trap rang, once.
TEST(TextScreenTest, ABellWithoutBackendSoundsWhenOneShowsTheScreen) {
  TextScreen screen;
  screen.writeText("abc");
  // With no backend the bell is only remembered, and the present() that follows must not use it
  // up.
  EXPECT_NO_THROW(screen.beep());
  EXPECT_NO_THROW(screen.present());
  RecordingBackend backend;
  screen.setBackend(&backend);
  screen.present();
  screen.present();
  // The first present() shows the picture before it sounds the held bell; the second finds none
  // held and only shows.
  const std::vector<std::string> expected = {"show abc", "beep", "show abc"};
  EXPECT_EQ(backend.log, expected);
}

}  // namespace
}  // namespace mervo
