/*
 * Tests the drawing helpers on a TextScreen without a backend, reading the cells back after each
 * step. The cases centre on the bottom rows, where a line end or a wrap scrolls rows 1 to 24.
 */
#include "text/screen_kit.h"

#include <gtest/gtest.h>

#include <string>

namespace mervo {
namespace {

TEST(ScreenKit, WriteAtEndsTheLineExceptOnTheBottomRow) {
  TextScreen screen;
  screen.moveCursor(25, 1);
  screen.writeText("keep");
  writeAt(screen, 24, 77, "abcd", {14, 1});
  // Column 80 of row 24 and a line end: rows 1 to 24 scroll, row 25 stays.
  EXPECT_EQ(readCells(screen, 23, 77, 4), "abcd");
  EXPECT_EQ(screen.cell(23, 77), (Cell{'a', 14, 1}));
  EXPECT_EQ(readCells(screen, 25, 1, 4), "keep");

  // The same width on row 25 fills it to the last cell but ends no line, so the cursor is left in
  // column 81.
  writeAt(screen, 25, 77, "wxyz", {2, 0});
  EXPECT_EQ(readCells(screen, 25, 77, 4), "wxyz");
  EXPECT_EQ(readCells(screen, 23, 77, 4), "abcd");  // nothing scrolled
  EXPECT_EQ(screen.cursorColumn(), 81);
}

TEST(ScreenKit, RestoreCellsPutsBackWhatAnEntryWroteAndScrolled) {
  TextScreen screen;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    // Each row gets its own letter, 'A' to 'Y', so a row left one place too high cannot pass for
    // the right one.
    screen.setColors(row % 16, row % 8);
    screen.moveCursor(row, 1);
    screen.writeText(std::string(3, static_cast<char>('A' + row - 1)) + repeated(kBoxHorizontal, 77));
  }
  const ScreenPicture before = screen.picture();
  screen.setColors(7, 0);
  screen.moveCursor(24, 78);
  // From column 78 the 90 characters take 3 cells, then 80, then 7, which makes two wraps.
  screen.queueKeys(std::string(90, 'q') + "\r");
  screen.readEntry();  // wraps, and scrolls the screen twice
  // Without this check the loop below would also pass if the entry had changed nothing.
  ASSERT_NE(screen.rowText(24), before.rowText(24));
  restoreCells(screen, before);
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      ASSERT_EQ(screen.cell(row, column), before.cell(row, column)) << row << "," << column;
    }
  }
}

TEST(ScreenKit, RepeatedAndTheBoxBytes) {
  EXPECT_EQ(repeated('-', 3), "---");
  EXPECT_EQ(repeated('-', 0), "");
  EXPECT_EQ(std::string({kBoxDownRight, kBoxHorizontal, kBoxTeeDown, kBoxDownLeft, kBoxVertical, kBoxTeeRight,
                         kBoxTeeLeft, kBoxUpRight, kBoxTeeUp, kBoxUpLeft}),
            "\xDA\xC4\xC2\xBF\xB3\xC3\xB4\xC0\xC1\xD9");
}

}  // namespace
}  // namespace mervo
