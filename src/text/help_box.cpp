/*
 * Draws the help frame and its one line of text at fixed screen positions. The frame comes first,
 * since drawing it again blanks the text.
 */
#include "text/help_box.h"

#include "text/screen_kit.h"

namespace mervo {

namespace {

constexpr ScreenColors kFrameColors{3, 0};
constexpr ScreenColors kHelpColors{6, 0};
constexpr int kFrameColumn = 3;
// With its two sides the frame covers columns 3 to 78.
constexpr int kFrameWidth = 74;  // inside the two sides
constexpr int kHelpRow = 20;
constexpr int kHelpColumn = 5;
// From column 5 this reaches column 77, the last one inside the frame.
constexpr int kHelpWidth = 73;

}  // namespace

void drawHelpBox(TextScreen& screen) {
  writeAt(screen, kHelpRow - 1, kFrameColumn,
          kBoxDownRight + repeated(kBoxHorizontal, kFrameWidth) + kBoxDownLeft, kFrameColors);
  writeAt(screen, kHelpRow, kFrameColumn, kBoxVertical + repeated(' ', kFrameWidth) + kBoxVertical,
          kFrameColors);
  writeAt(screen, kHelpRow + 1, kFrameColumn,
          kBoxUpRight + repeated(kBoxHorizontal, kFrameWidth) + kBoxUpLeft, kFrameColors);
}

void writeHelpText(TextScreen& screen, std::string_view text) {
  // The text is not cut here, so it must fit in kHelpWidth cells to spare the frame.
  writeAt(screen, kHelpRow, kHelpColumn, text, kHelpColors);
}

void showHelpLine(TextScreen& screen, std::string_view text) {
  writeAt(screen, kHelpRow, kHelpColumn, repeated(' ', kHelpWidth), kHelpColors);
  writeHelpText(screen, text);
}

}  // namespace mervo
