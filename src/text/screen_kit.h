#pragma once
// What every screen of the program is drawn with: a text put at a place in
// a colour pair, the characters of a run of cells read back, a snapshot of
// the whole screen put back after something covered it, and the
// box-drawing bytes.

#include <string>
#include <string_view>

#include "text/text_screen.h"

namespace mervo {

struct ScreenColors {
  int fg;
  int bg;
};

// Code page 437 box drawing, single lines.
inline constexpr char kBoxHorizontal = '\xC4';
inline constexpr char kBoxVertical = '\xB3';
inline constexpr char kBoxDownRight = '\xDA';
inline constexpr char kBoxDownLeft = '\xBF';
inline constexpr char kBoxUpRight = '\xC0';
inline constexpr char kBoxUpLeft = '\xD9';
inline constexpr char kBoxTeeDown = '\xC2';
inline constexpr char kBoxTeeUp = '\xC1';
inline constexpr char kBoxTeeRight = '\xC3';
inline constexpr char kBoxTeeLeft = '\xB4';

// `count` times `ch`.
std::string repeated(char ch, int count);

// Writes `text` at (row, column) in `colors`: writeLine, or writeText on
// row 25, where a line end would scroll the screen.
void writeAt(TextScreen& screen, int row, int column, std::string_view text, ScreenColors colors);

// Writes the lines of `words` (UTF-8, a line end between two) from column
// 1 of `firstRow` on, one a row up to `lastRow`, as code page 437 cells and
// each cut to its row; without a line end, which would scroll the screen
// on its bottom rows. What does not fit below `lastRow` is left out.
void writeWordRows(ScreenPicture& screen, int firstRow, int lastRow, std::string_view words,
                   ScreenColors colors);

// The characters of `count` cells from (row, column), as shown now.
std::string readCells(const ScreenPicture& screen, int row, int column, int count);

// A copy of the picture is its snapshot. Whatever was drawn over it since
// (a notice on the rows below a form, or an unbounded entry that wrapped
// and scrolled the screen), this writes back, through the screen's own
// operations, every cell that differs from `before`.
void restoreCells(ScreenPicture& screen, const ScreenPicture& before);

}  // namespace mervo
