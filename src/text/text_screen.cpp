#include "text/text_screen.h"

#include <algorithm>
#include <csignal>
#include <stdexcept>

#include "base/run_error.h"

namespace mervo {

namespace {

// The last row that scrolls; row 25 below it stays put.
constexpr int kScrollBottom = 24;
constexpr char kCtrlC = '\x03';

bool insideScreen(int row, int column) {
  return row >= 1 && row <= ScreenPicture::kRows && column >= 1 && column <= ScreenPicture::kColumns;
}

}  // namespace

void ScreenPicture::clearCells() {
  // Blanks take the colours now set, so those must be chosen before clearing.
  const Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  cells_.fill(blank);
}

void ScreenPicture::clearScreen() {
  clearCells();
  row_ = 1;
  column_ = 1;
}

// Colours outside the palette are refused like any other argument out of
// range, so that no cell ever holds a colour the backend cannot show.
void ScreenPicture::setColors(int foreground) {
  if (foreground < 0 || foreground > 15) throw RunError(kIllegalCall, "foreground colour");
  fg_ = foreground;
}

// Foreground, then background, as COLOR takes them everywhere.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void ScreenPicture::setColors(int foreground, int background) {
  // Both colours are checked before either is stored, so a refused pair leaves the old one whole.
  if (background < 0 || background > 7) throw RunError(kIllegalCall, "background colour");
  setColors(foreground);
  bg_ = background;
}

void ScreenPicture::moveCursor(int row, int column) {
  // Column 81, where the cursor rests after a full row, is refused here; a caller putting back a
  // saved position must bring it down to 80.
  if (!insideScreen(row, column)) throw RunError(kIllegalCall, "cursor position");
  row_ = row;
  column_ = column;
}

void ScreenPicture::putChar(std::uint8_t ch) {
  // The wrap waits for the next character. A text that ends in column 80 leaves the cursor at 81
  // and does not scroll, even on row 24.
  if (column_ > kColumns) lineEnd();
  // Rows and columns count from 1, the array from 0: row 2, column 1 is index 80.
  cells_[(row_ - 1) * kColumns + (column_ - 1)] =
      Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  ++column_;
}

void ScreenPicture::writeText(std::string_view text) {
  for (char c : text) putChar(static_cast<std::uint8_t>(c));
}

void ScreenPicture::writeLine(std::string_view text) {
  writeText(text);
  lineEnd();
}

// Row 25 is outside the scroll region: a line end there goes back to the
// bottom row of the region and scrolls it, leaving row 25 alone.
void ScreenPicture::lineEnd() {
  column_ = 1;
  if (row_ >= kScrollBottom) {
    row_ = kScrollBottom;
    scroll();
  } else {
    ++row_;
  }
}

void ScreenPicture::scroll() {
  const auto rowStart = [this](int row) { return cells_.begin() + std::ptrdiff_t{row - 1} * kColumns; };
  std::copy(rowStart(2), rowStart(kScrollBottom + 1), rowStart(1));
  const Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  std::fill(rowStart(kScrollBottom), rowStart(kScrollBottom + 1), blank);
}

std::uint8_t ScreenPicture::readCell(int row, int column) const {
  if (!insideScreen(row, column)) throw RunError(kIllegalCall, "cell position");
  return cell(row, column).ch;
}

std::string ScreenPicture::rowText(int row) const {
  if (row < 1 || row > kRows) throw RunError(kIllegalCall, "row");
  std::string text(kColumns, ' ');
  for (int column = 1; column <= kColumns; ++column)
    text[column - 1] = static_cast<char>(cell(row, column).ch);
  return text;
}

std::string TextScreen::takeQueuedKey() {
  if (pending_.empty()) return {};
  // A NUL leads a two-byte key, so both bytes must leave the queue together; a NUL with nothing
  // after it goes out alone.
  const std::size_t length = (pending_[0] == '\0' && pending_.size() >= 2) ? 2 : 1;
  std::string key = pending_.substr(0, length);
  pending_.erase(0, length);
  return key;
}

std::string TextScreen::nextKey() {
  if (backend_ == nullptr) {
    // With no backend nothing could ever add a key during the wait, so an empty queue is an error
    // and not an endless loop.
    if (pending_.empty()) throw std::logic_error("TextScreen: no queued key left to wait for");
    return takeQueuedKey();
  }
  backend_->show(*this);
  // An empty answer from the backend is no key, and it is asked again.
  std::string key;
  while (key.empty()) key = backend_->waitKey(*this);
  return key;
}

std::string TextScreen::waitKey() {
  std::string key = nextKey();
  // The size check keeps a two-byte key that ends in the same byte from counting as Ctrl-C.
  if (key.size() == 1 && key[0] == kCtrlC) throw ProgramInterrupted(SIGINT);
  return key;
}

int TextScreen::keyCode(std::string_view key) {
  if (key.empty()) return 0;
  // The last byte is the second of a two-byte key and the only one of a plain key. The cast keeps
  // bytes from 0x80 up positive.
  return static_cast<std::uint8_t>(key.back());
}

void TextScreen::beep() {
  if (backend_ != nullptr) {
    backend_->beep();
  } else {
    // A flag and not a count: several beeps before the first present ring once.
    bellHeld_ = true;
  }
}

void TextScreen::present() {
  if (backend_ == nullptr) return;
  backend_->show(*this);
  // Rung after the picture is shown, so the bell comes with what it announces.
  if (bellHeld_) backend_->beep();
  bellHeld_ = false;
}

}  // namespace mervo
