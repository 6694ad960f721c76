#include "text/help_box.h"

#include <gtest/gtest.h>

#include <string>

#include "text/screen_kit.h"

namespace mervo {
namespace {

TEST(HelpBox, AFrameAcrossTheScreenAndOneLineInIt) {
  TextScreen screen;
  drawHelpBox(screen);
  EXPECT_EQ(readCells(screen, 19, 3, 76), kBoxDownRight + repeated(kBoxHorizontal, 74) + kBoxDownLeft);
  EXPECT_EQ(readCells(screen, 20, 3, 76), kBoxVertical + repeated(' ', 74) + kBoxVertical);
  EXPECT_EQ(readCells(screen, 21, 3, 76), kBoxUpRight + repeated(kBoxHorizontal, 74) + kBoxUpLeft);
  EXPECT_EQ(screen.cell(20, 3), (Cell{0xB3, 3, 0}));
  EXPECT_EQ(screen.cell(20, 40), (Cell{' ', 3, 0}));

  // The first text over the box's blanks leaves them in the frame's colour;
  // a line shown later blanks the whole line in the help's own.
  writeHelpText(screen, "a long first help");
  EXPECT_EQ(screen.cell(20, 5), (Cell{'a', 6, 0}));
  EXPECT_EQ(screen.cell(20, 40), (Cell{' ', 3, 0}));
  showHelpLine(screen, "short");
  EXPECT_EQ(readCells(screen, 20, 3, 76),
            kBoxVertical + std::string(" short") + repeated(' ', 68) + kBoxVertical);
  EXPECT_EQ(screen.cell(20, 40), (Cell{' ', 6, 0}));
  EXPECT_EQ(screen.cell(20, 77), (Cell{' ', 6, 0}));
  EXPECT_EQ(screen.cell(20, 78), (Cell{0xB3, 3, 0}));
}

}  // namespace
}  // namespace mervo
