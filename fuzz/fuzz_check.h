#pragma once
// A property a fuzz target insists on: when it fails the run stops as a
// crash, so that libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>

#include "text/text_screen.h"

namespace mervo::fuzz {

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void check(bool holds, const char* what) {
  if (!holds) fail(what);
}

// The cursor stands on the 80x25 screen (column 81: a line end pending)
// and every cell has a colour of the palette.
inline void checkScreen(const ScreenPicture& screen) {
  check(screen.cursorRow() >= 1 && screen.cursorRow() <= TextScreen::kRows, "cursor row on the screen");
  check(screen.cursorColumn() >= 1 && screen.cursorColumn() <= TextScreen::kColumns + 1,
        "cursor column on the screen");
  check(screen.foreground() >= 0 && screen.foreground() <= 15 && screen.background() >= 0 &&
            screen.background() <= 7,
        "current colours in the palette");
}

inline void checkCells(const ScreenPicture& screen) {
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    check(screen.rowText(row).size() == static_cast<std::size_t>(TextScreen::kColumns), "80 columns a row");
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      check(cell.fg <= 15 && cell.bg <= 7, "cell colours in the palette");
    }
  }
}

}  // namespace mervo::fuzz
