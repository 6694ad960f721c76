#include "text/screen_kit.h"

#include "text/code_page_437.h"

namespace mervo {

std::string repeated(char ch, int count) {
  return std::string(static_cast<std::size_t>(count), ch);
}

void writeAt(TextScreen& screen, int row, int column, std::string_view text, ScreenColors colors) {
  screen.setColors(colors.fg, colors.bg);
  screen.moveCursor(row, column);
  if (row == TextScreen::kRows) {
    screen.writeText(text);
  } else {
    screen.writeLine(text);
  }
}

// First row, then last, as every range on the screen.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void writeWordRows(ScreenPicture& screen, int firstRow, int lastRow, std::string_view words,
                   ScreenColors colors) {
  std::size_t start = 0;
  for (int row = firstRow; row <= lastRow && start < words.size(); ++row) {
    std::size_t end = words.find('\n', start);
    if (end == std::string_view::npos) end = words.size();
    const std::string cells = cp437ShownFromUtf8(words.substr(start, end - start));
    screen.setColors(colors.fg, colors.bg);
    screen.moveCursor(row, 1);
    // Cut after the conversion, where one byte is one cell.
    screen.writeText(std::string_view(cells).substr(0, TextScreen::kColumns));
    // Steps over the line end; two in a row leave a row untouched but still use it up.
    start = end + 1;
  }
}

// Row, then column, as LOCATE takes them everywhere.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
std::string readCells(const ScreenPicture& screen, int row, int column, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text.push_back(static_cast<char>(screen.readCell(row, column + i)));
  return text;
}

// In runs of one colour pair, with writeText: a line end after a run up to
// column 80 of row 24 would scroll.
void restoreCells(ScreenPicture& screen, const ScreenPicture& before) {
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    int column = 1;
    while (column <= TextScreen::kColumns) {
      const Cell& first = before.cell(row, column);
      if (screen.cell(row, column) == first) {
        ++column;
        continue;
      }
      const int start = column;
      std::string run;
      while (column <= TextScreen::kColumns) {
        const Cell& old = before.cell(row, column);
        // The run stops at a change of colours or at a cell that is already right. Its first cell
        // passes both tests, so a run holds at least one character and the outer loop moves on.
        if (old.fg != first.fg || old.bg != first.bg || screen.cell(row, column) == old) break;
        run.push_back(static_cast<char>(old.ch));
        ++column;
      }
      screen.setColors(first.fg, first.bg);
      screen.moveCursor(row, start);
      screen.writeText(run);
    }
  }
}

}  // namespace mervo
