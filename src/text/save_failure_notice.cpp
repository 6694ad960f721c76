#include "text/save_failure_notice.h"

#include <algorithm>
#include <string_view>

#include "text/screen_kit.h"

namespace mervo {

namespace {

constexpr ScreenColors kWordColors{12, 0};
constexpr ScreenColors kKeyColors{11, 0};
constexpr std::string_view kKeysLine = "  Not saved.  F10 - Try Again   ESC - Leave Without Saving";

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
  clear(screen);
  picture_ = screen.picture();
  writeWordRows(screen, kFirstRow, kFirstRow + kWordRows - 1,
                words_ ? words_(failure) : std::string(failure.what()), kWordColors);
  writeWordRows(screen, kKeysRow, kKeysRow, kKeysLine, kKeyColors);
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
  screen.moveCursor(picture_->cursorRow(), std::min(picture_->cursorColumn(), TextScreen::kColumns));
  picture_.reset();
}

void SaveFailureNotice::leave() const {
  if (failure_) throw *failure_;
}

}  // namespace mervo
