#include "terminal/terminal_render.h"

#include <gtest/gtest.h>

#include <regex>

namespace mervo {
namespace {

const ColourScheme kSixteen(ColourDepth::Sixteen, 256);

TEST(RenderRows, RowsUpToTheCursorWithTheirColours) {
  TextScreen screen;
  screen.setColors(14, 1);
  screen.writeText("A\xB3");
  screen.setColors(7, 0);
  screen.moveCursor(3, 1);
  screen.writeText("x");
  screen.moveCursor(5, 1);
  EXPECT_EQ(renderRows(screen, kSixteen, true),
            "\x1b[0;93;44mA\u2502\x1b[0m\r\n"
            "\r\n"
            "\x1b[0;37;40mx\x1b[0m\r\n"
            "\r\n");
  EXPECT_EQ(renderRows(screen, kSixteen, false),
            "\x1b[0;93;44mA|\x1b[0m\r\n"
            "\r\n"
            "\x1b[0;37;40mx\x1b[0m\r\n"
            "\r\n");
}

TEST(RenderRows, RowsBelowTheCursorThatShowSomethingAreKept) {
  TextScreen screen;
  screen.setColors(0, 0);
  screen.clearScreen();
  screen.moveCursor(25, 1);
  screen.setColors(0, 3);
  screen.writeText(" ");  // a cyan blank shows
  screen.moveCursor(2, 1);
  std::string expected;
  for (int row = 1; row < 25; ++row) expected += "\r\n";
  expected += "\x1b[0;30;46m \x1b[0m\r\n";
  EXPECT_EQ(renderRows(screen, kSixteen, true), expected);
}

TEST(RenderRows, NothingShownMeansNothingPrinted) {
  TextScreen screen;
  EXPECT_EQ(renderRows(screen, kSixteen, true), "");
}

TEST(RenderCells, EveryByteIsAGlyphNeverAControlCode) {
  TextScreen screen;
  for (int byte = 0; byte < 80; ++byte)
    screen.writeText(std::string(1, static_cast<char>(byte < 32 ? byte : byte + 96)));
  for (bool utf8 : {true, false}) {
    std::string text = renderCells(screen, 1, 1, 80, kSixteen, utf8);
    text = std::regex_replace(text, std::regex("\x1b\\[[0-9;]*m"), "");
    for (unsigned char c : text) EXPECT_GE(c, 0x20) << "utf8 " << utf8;
  }
  EXPECT_EQ(renderCells(screen, 1, 1, 5, kSixteen, true), "\x1b[0;37;40m \u263a\u263b\u2665\u2666\x1b[0m");
  EXPECT_EQ(renderCells(screen, 1, 1, 5, kSixteen, false), "\x1b[0;37;40m oo**\x1b[0m");
  EXPECT_EQ(renderCells(screen, 2, 1, 0, kSixteen, true), "");
}

}  // namespace
}  // namespace mervo
