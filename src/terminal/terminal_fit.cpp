/*
 * Fits a text screen onto a terminal that may be one line short, and words the notice for one that
 * cannot show it. The ScreenFit constructor settles the outcome from the picture and the
 * terminal's size, and rowOnBottomLine relies on it later. blankRow serves both the choice of the
 * row to drop and the search for the prompt's place.
 */
#include "terminal/terminal_fit.h"

#include <algorithm>

namespace mervo {

namespace {

bool showsNoGlyph(const Cell& cell) {
  return cell.ch == 0 || cell.ch == ' ' || cell.ch == 0xFF || cell.fg == cell.bg;
}

// Row 24 first, so that the key legend of row 25 keeps the bottom line;
// then row 25 itself, then the lowest blank row above.
int rowToLeaveOut(const ScreenPicture& screen) {
  const auto candidate = [&screen](int row) {
    // A blank row with the visible cursor on it must stay, or the cursor would have no line to
    // stand on.
    const bool cursorThere = screen.cursorVisible() && screen.cursorRow() == row;
    return !cursorThere && ScreenFit::blankRow(screen, row);
  };
  if (candidate(TextScreen::kRows - 1)) return TextScreen::kRows - 1;
  if (candidate(TextScreen::kRows)) return TextScreen::kRows;
  for (int row = TextScreen::kRows - 2; row >= 1; --row) {
    if (candidate(row)) return row;
  }
  return 0;
}

}  // namespace

bool ScreenFit::blankRow(const ScreenPicture& screen, int row) {
  // The whole row must share column 1's background, since a change of colour is visible even
  // without glyphs.
  const int background = screen.cell(row, 1).bg;
  for (int column = 1; column <= TextScreen::kColumns; ++column) {
    const Cell& cell = screen.cell(row, column);
    if (cell.bg != background || !showsNoGlyph(cell)) return false;
  }
  return true;
}

ScreenFit::ScreenFit(const ScreenPicture& screen, int lines, int columns) {
  if (columns < TextScreen::kColumns || lines < TextScreen::kRows - 1) return;
  if (lines >= TextScreen::kRows) {
    shows_ = true;
    return;
  }
  leftOut_ = rowToLeaveOut(screen);
  shows_ = leftOut_ != 0;
}

std::vector<std::string> sizeNotice(int lines, int columns) {
  const std::string sentences[] = {
      // 24 rows of 80 columns do for a screen with a row that shows nothing.
      std::string(columns >= TextScreen::kColumns && lines == TextScreen::kRows - 1
                      ? "MERVO needs 80x25 for this screen; this terminal is "
                      : "MERVO needs at least 80x24; this terminal is ") +
          std::to_string(columns) + "x" + std::to_string(lines),
      "Please make the window larger.",
  };
  // At least 1: with a width of 0 the cutting loop below would erase nothing and never end.
  const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
  std::vector<std::string> out;
  for (const std::string& sentence : sentences) {
    std::string line;
    std::size_t at = 0;
    while (at < sentence.size()) {
      std::size_t end = sentence.find(' ', at);
      if (end == std::string::npos) end = sentence.size();
      std::string word = sentence.substr(at, end - at);
      at = end + 1;
      // The 1 is the joining space: at width 10, "Please" and "make" need 11, so "make" starts a
      // new line.
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        out.push_back(line);
        line.clear();
      }
      // An overlong word finds the line already emptied by the check above, so its pieces come out
      // in order.
      while (word.size() > width) {
        out.push_back(word.substr(0, width));
        word.erase(0, width);
      }
      line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

PromptPlace promptPlace(const ScreenPicture& screen) {
  int lastShown = TextScreen::kRows;
  // A blank row on a coloured background still shows as a bar and counts as shown. A wholly blank
  // black picture ends at 0.
  while (lastShown > 0 && ScreenFit::blankRow(screen, lastShown) && screen.cell(lastShown, 1).bg == 0)
    --lastShown;
  if (screen.cursorRow() > lastShown) {
    return {screen.cursorRow(), std::min(screen.cursorColumn(), TextScreen::kColumns)};
  }
  return {lastShown + 1, 1};
}

int ScreenFit::rowOnBottomLine(int lines) const {
  if (!shows_) return 0;
  const int shownRows = leftOut_ == 0 ? TextScreen::kRows : TextScreen::kRows - 1;
  if (lines != shownRows) return 0;
  // With row 25 left out, row 24 is the one at the bottom.
  return leftOut_ == TextScreen::kRows ? TextScreen::kRows - 1 : TextScreen::kRows;
}

}  // namespace mervo
