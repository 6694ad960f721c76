// The entry kept within a field, on a screen full of distinct cells: a
// field anywhere on the screen, of any width (cut at the row's end), fed
// arbitrary keys, entry after entry until the keys run out. No cell
// outside the field ever changes, and whenever a key is asked for the
// cursor stands on a cell of the field; each entry ends on the field's row
// with the cursor hidden and insert mode off, and its result is at most
// 255 typed characters, none a control code; an entry held to the field's
// width, as the script settings editor holds it, gives no longer item,
// its blanks at either end aside.
//
// Input: row, column, width, colours (the top bit: held to the width),
// then the keys.

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/run_error.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "scripted_keys.h"
#include "text/text_screen.h"

namespace {

using mervo::fuzz::check;

struct Field {
  int row, column, width;
  bool holds(int r, int c) const { return r == row && c >= column && c < column + width; }
};

// Every cell outside the field as in `start`, on rows `first` to `last`.
void checkOutside(const mervo::ScreenPicture& screen, const mervo::ScreenPicture& start, Field field,
                  int first = 1, int last = mervo::TextScreen::kRows) {
  for (int row = std::max(first, 1); row <= std::min(last, mervo::TextScreen::kRows); ++row) {
    for (int column = 1; column <= mervo::TextScreen::kColumns; ++column) {
      if (field.holds(row, column)) continue;
      check(screen.cell(row, column) == start.cell(row, column), "no cell outside the field changes");
    }
  }
}

// The keys of the input, each handed out only after the screen is checked.
class WatchedKeys : public mervo::fuzz::ScriptedKeys {
 public:
  WatchedKeys(std::string_view bytes, const mervo::ScreenPicture& start, Field field)
      : ScriptedKeys(bytes), start_(start), field_(field) {}
  // A stray write stays on the screen, so the whole screen is looked at
  // after each entry; at each key, the rows next to the field.
  std::string waitKey(const mervo::ScreenPicture& screen) override {
    checkOutside(screen, start_, field_, field_.row - 1, field_.row + 1);
    check(screen.cursorVisible(), "the cursor is shown while a key is awaited");
    check(field_.holds(screen.cursorRow(), screen.cursorColumn()),
          "the cursor stands on a cell of the field");
    return ScriptedKeys::waitKey(screen);
  }

 private:
  const mervo::ScreenPicture& start_;
  Field field_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mervo::fuzz::FuzzInput input(data, size);
  const int row = 1 + input.byte() % mervo::TextScreen::kRows;
  const int column = 1 + input.byte() % mervo::TextScreen::kColumns;
  const int width = 1 + input.byte() % 100;
  const std::uint8_t colours = input.byte();

  mervo::TextScreen screen;
  for (int r = 1; r <= mervo::TextScreen::kRows; ++r) {
    screen.setColors(r % 16, r % 8);
    screen.moveCursor(r, 1);
    std::string cells;
    for (int c = 1; c <= mervo::TextScreen::kColumns; ++c)
      cells.push_back(static_cast<char>(33 + (r + c) % 90));
    screen.writeText(cells);
  }
  screen.setColors(colours & 0x0f, (colours >> 4) & 0x07);
  const mervo::ScreenPicture start = screen.picture();
  const Field field{row, column, std::min(width, mervo::TextScreen::kColumns + 1 - column)};
  const std::size_t longest =
      (colours & 0x80) != 0 ? static_cast<std::size_t>(width) : mervo::TextScreen::kLongestEntry;
  WatchedKeys keys(input.rest(), start, field);
  screen.setBackend(&keys);
  try {
    for (;;) {
      screen.moveCursor(row, column);
      const std::string result = screen.readFieldEntry(width, longest);
      check(result.size() <= 255, "an entry holds at most 255 characters");
      const std::size_t first = result.find_first_not_of(' ');
      check(first == std::string::npos || result.find_last_not_of(' ') - first < longest,
            "an item is no longer than it may be, its blanks aside");
      for (char c : result) check(static_cast<std::uint8_t>(c) >= 32, "an entry holds only typed characters");
      check(screen.cursorRow() == row, "an entry ends on its field's row");
      check(!screen.cursorVisible() && !screen.insertMode(),
            "cursor hidden and insert mode off after an entry");
      checkOutside(screen, start, field);
    }
  } catch (const mervo::fuzz::KeysRanOut&) {
  } catch (const mervo::ProgramInterrupted& interrupted) {
    check(interrupted.signal() == SIGINT, "Ctrl+C is SIGINT");
  }
  check(!screen.cursorVisible() && !screen.insertMode(), "cursor hidden and insert mode off after an entry");
  checkOutside(screen, start, field);
  mervo::fuzz::checkScreen(screen);
  mervo::fuzz::checkCells(screen);
  return 0;
}
