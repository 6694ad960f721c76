/*
 * Compares the rendered text of small screens with exact strings. The attribute strings are
 * readable markers such as {f11}, so a failure shows where a colour change or reset went wrong,
 * and withoutMarkers strips them where just the glyphs matter.
 */
#include "terminal/terminal_render.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/marker_attributes.h"

namespace mervo {
namespace {

const ColourScheme kSixteen(ColourDepth::Sixteen, 256);
const AttributeStrings kStrings = markerAttributeStrings();

// The expected numbers are the screen's colours with bits 1 and 4 swapped: 14 becomes f11 and 1
// becomes b4, while 7 and 0 stay as they are.
TEST(RenderRows, RowsUpToTheCursorWithTheirColours) {
  TextScreen screen;
  screen.setColors(14, 1);
  screen.writeText("A\xB3");
  screen.setColors(7, 0);
  screen.moveCursor(3, 1);
  screen.writeText("x");
  // The cursor on row 5 makes row 4 the last one printed, which gives the closing empty line.
  screen.moveCursor(5, 1);
  EXPECT_EQ(renderRows(screen, kSixteen, kStrings, true),
            "{0}{f11}{b4}A\u2502{0}\r\n"
            "\r\n"
            "{0}{f7}{b0}x{0}\r\n"
            "\r\n");
  EXPECT_EQ(renderRows(screen, kSixteen, kStrings, false),
            "{0}{f11}{b4}A|{0}\r\n"
            "\r\n"
            "{0}{f7}{b0}x{0}\r\n"
            "\r\n");
}

TEST(RenderRows, RowsBelowTheCursorThatShowSomethingAreKept) {
  TextScreen screen;
  screen.setColors(0, 0);
  screen.clearScreen();
  screen.moveCursor(25, 1);
  screen.setColors(0, 3);
  screen.writeText(" ");  // a cyan blank shows
  // Back on row 2 the cursor accounts for row 1 alone, so row 25 must be found by the search from
  // the bottom.
  screen.moveCursor(2, 1);
  std::string expected;
  for (int row = 1; row < 25; ++row) expected += "\r\n";
  expected += "{0}{f0}{b6} {0}\r\n";
  EXPECT_EQ(renderRows(screen, kSixteen, kStrings, true), expected);
}

TEST(RenderRows, NothingShownMeansNothingPrinted) {
  TextScreen screen;
  EXPECT_EQ(renderRows(screen, kSixteen, kStrings, true), "");
}

// The text without the test strings' {name} markers.
std::string withoutMarkers(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A brace that is not closed counts as ordinary text.
    const std::size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
    if (close == std::string::npos) {
      plain += text[i];
    } else {
      i = close;
    }
  }
  return plain;
}

TEST(RenderCells, EveryByteIsAGlyphNeverAControlCode) {
  TextScreen screen;
  // Bytes 0 to 31 and then 128 (32 + 96) to 175 (79 + 96) fill the 80 columns of row 1.
  for (int byte = 0; byte < 80; ++byte)
    screen.writeText(std::string(1, static_cast<char>(byte < 32 ? byte : byte + 96)));
  for (bool utf8 : {true, false}) {
    std::string text = renderCells(screen, 1, 1, 80, kSixteen, kStrings, utf8);
    text = withoutMarkers(text);
    // The unsigned type matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and
    // fail the comparison.
    for (unsigned char c : text) EXPECT_GE(c, 0x20) << "utf8 " << utf8;
  }
  EXPECT_EQ(renderCells(screen, 1, 1, 5, kSixteen, kStrings, true),
            "{0}{f7}{b0} \u263a\u263b\u2665\u2666{0}");
  EXPECT_EQ(renderCells(screen, 1, 1, 5, kSixteen, kStrings, false), "{0}{f7}{b0} oo**{0}");
  EXPECT_EQ(renderCells(screen, 2, 1, 0, kSixteen, kStrings, true), "");
}

}  // namespace
}  // namespace mervo
