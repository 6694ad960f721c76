/*
 * Runs an editor's save and, when it throws a RunError, lays the failure's words and the line of
 * keys over the picture. The picture is copied before the words are written, and the next key puts
 * that copy back before the caller acts on it. The failure itself is kept until a later save goes
 * through, so that leaving can still throw it.
 */
#include "text/save_failure_notice.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "text/code_page_437.h"
#include "text/screen_kit.h"

namespace mervo {

namespace {

constexpr ScreenColors kWordColors{12, 0};
constexpr ScreenColors kKeyColors{11, 0};
constexpr std::string_view kKeysLine = "  Not saved.  F10 - Try Again   ESC - Leave Without Saving";

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // "a\nb" and "a\nb\n" both give two lines; an empty text gives none.
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Written without a line end: a line end on row 24 would scroll the
// picture.
void writeRow(TextScreen& screen, int row, const std::string& text, ScreenColors colors) {
  screen.setColors(colors.fg, colors.bg);
  screen.moveCursor(row, 1);
  // The cut matters on row 24: an 81st character would wrap and scroll the picture.
  screen.writeText(std::string_view(text).substr(0, TextScreen::kColumns));
}

}  // namespace

bool SaveFailureNotice::trySave(TextScreen& screen, const std::function<void()>& save) {
  try {
    save();
    failure_.reset();
    return true;
  } catch (const RunError& error) {
    failure_ = error;
  }
  show(screen, *failure_);
  return false;
}

void SaveFailureNotice::show(TextScreen& screen, const RunError& failure) {
  // A notice still standing goes first, or its words would be copied as part of the picture.
  clear(screen);
  picture_ = screen.picture();
  const std::vector<std::string> lines = linesOf(words_ ? words_(failure) : std::string(failure.what()));
  for (int i = 0; i < kWordRows && i < static_cast<int>(lines.size()); ++i) {
    writeRow(screen, kFirstRow + i, cp437ShownFromUtf8(lines[static_cast<std::size_t>(i)]), kWordColors);
  }
  writeRow(screen, kKeysRow, std::string(kKeysLine), kKeyColors);
}

int SaveFailureNotice::nextKey(TextScreen& screen) {
  const int key = TextScreen::keyCode(screen.waitKey());
  clear(screen);
  return key;
}

void SaveFailureNotice::clear(TextScreen& screen) {
  if (!picture_) return;
  restoreCells(screen, *picture_);
  screen.setColors(picture_->foreground(), picture_->background());
  // After a full row the cursor stands in column 81, which moveCursor refuses.
  screen.moveCursor(picture_->cursorRow(), std::min(picture_->cursorColumn(), TextScreen::kColumns));
  picture_.reset();
}

void SaveFailureNotice::leave() const {
  if (failure_) throw *failure_;
}

}  // namespace mervo
