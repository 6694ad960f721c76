#pragma once
// The screen model as plain terminal text (the terminal's attribute
// strings and UTF-8), for what the backend writes itself once curses has let go of the
// terminal: the bottom row that curses clears on leaving, and the whole
// screen where the terminal was too small to show it.

#include <string>

#include "terminal/terminal_colors.h"
#include "text/text_screen.h"

namespace mervo {

// The cells of `row` from column `first` to `last`: an attribute change
// before every run of one colour pair, each byte as its glyph in UTF-8 (or
// its ASCII stand-in), and the attributes reset at the end.
std::string renderCells(const ScreenPicture& screen, int row, int first, int last,
                        const ColourScheme& colours, const AttributeStrings& strings, bool utf8);

// Rows 1 to the last one that shows anything (at least to the row above
// the cursor), each without its trailing unseen cells and ended by CR LF,
// so that they read well on a terminal of any size.
std::string renderRows(const ScreenPicture& screen, const ColourScheme& colours,
                       const AttributeStrings& strings, bool utf8);

}  // namespace mervo
