#pragma once
// How the 80x25 screen model goes onto a terminal of some size: whole
// where the terminal has 25 lines or more; on one of 24 lines with one
// blank row left out, so that the editors, whose rows 22 to 24 are blank,
// work in the usual default window; not at all (a notice in its place)
// where neither fits. Pure logic on the model, tested without a terminal.

#include <string>
#include <vector>

#include "text/text_screen.h"

namespace mervo {

class ScreenFit {
 public:
  ScreenFit(const ScreenPicture& screen, int lines, int columns);

  bool shows() const { return shows_; }
  // The model row that is not shown, 0 for none.
  int leftOut() const { return leftOut_; }
  // The terminal line (from 0) of a model row; for the row left out, and
  // for row 26 below the screen, the line where what follows would go.
  int lineOf(int row) const { return leftOut_ != 0 && row > leftOut_ ? row - 2 : row - 1; }
  // The model row on the terminal's bottom line where the picture reaches
  // it (curses clears that line on leaving), 0 where it does not.
  int rowOnBottomLine(int lines) const;

  // A row that shows nothing: every cell a blank or space, all on one
  // background. Leaving it out changes nothing else of the picture.
  static bool blankRow(const ScreenPicture& screen, int row);

 private:
  bool shows_ = false;
  int leftOut_ = 0;
};

// The notice shown in place of the screen on a terminal of `lines` x
// `columns` that cannot show it, broken at blanks into lines of at most
// `columns` (a word longer than that is cut), so that a narrow window
// still shows the whole of it.
std::vector<std::string> sizeNotice(int lines, int columns);

// Where the shell's prompt goes once the program has ended: where the
// model's cursor stands when that is below everything the screen shows,
// else the start of the row below the last row that shows anything (row
// 26, below the screen, when that is row 25).
struct PromptPlace {
  int row;
  int column;
  bool operator==(const PromptPlace&) const = default;
};
PromptPlace promptPlace(const ScreenPicture& screen);

}  // namespace mervo
