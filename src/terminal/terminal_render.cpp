/*
 * Turns a screen picture into a string of attribute changes and glyphs. renderRows settles which
 * row is the last to print and how far each row reaches, and renderCells builds the text of one
 * row, to which renderRows adds the line end.
 */
#include "terminal/terminal_render.h"

#include <algorithm>

#include "terminal/terminal_glyphs.h"
#include "text/code_page_437.h"
#include "text/utf8.h"

namespace mervo {

namespace {

// A cell that looks like the black of an empty terminal.
bool unseen(const Cell& cell) {
  const bool blank = cell.ch == 0 || cell.ch == ' ' || cell.ch == 0xFF;
  // Black on black hides any character, while a blank on another background still shows.
  return cell.bg == 0 && (blank || cell.fg == 0);
}

// Scans from the right edge; columns count from 1, so 0 means that the row shows nothing.
int visibleWidth(const ScreenPicture& screen, int row) {
  int width = TextScreen::kColumns;
  while (width > 0 && unseen(screen.cell(row, width))) --width;
  return width;
}

}  // namespace

std::string renderCells(const ScreenPicture& screen, int row, int first, int last,
                        const ColourScheme& colours, const AttributeStrings& strings, bool utf8) {
  std::string out;
  const Cell* previous = nullptr;
  for (int column = first; column <= last; ++column) {
    const Cell& cell = screen.cell(row, column);
    if (!previous || previous->fg != cell.fg || previous->bg != cell.bg)
      out += colours.attributeText(cell.fg, cell.bg, strings);
    if (utf8) {
      appendUtf8(out, cp437ToUnicode(cell.ch));
    } else {
      out += plainGlyph(cell.ch).ascii;
    }
    previous = &cell;
  }
  // An empty range, such as 1 to 0 for a blank row, gives "" and not a lone reset.
  if (previous) out += strings.reset;
  return out;
}

std::string renderRows(const ScreenPicture& screen, const ColourScheme& colours,
                       const AttributeStrings& strings, bool utf8) {
  // With the cursor on row 5 this is 4, so rows 1 to 4 are printed even when blank; the loop looks
  // for content below them, from the bottom up.
  int lastRow = std::min(screen.cursorRow() - 1, TextScreen::kRows);
  for (int row = TextScreen::kRows; row > lastRow; --row) {
    if (visibleWidth(screen, row) > 0) {
      lastRow = row;
      break;
    }
  }
  std::string out;
  for (int row = 1; row <= lastRow; ++row) {
    out += renderCells(screen, row, 1, visibleWidth(screen, row), colours, strings, utf8) + "\r\n";
  }
  return out;
}

}  // namespace mervo
