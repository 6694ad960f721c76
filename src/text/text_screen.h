#pragma once
// The 80x25 text screen: its picture in memory (cells of one code page 437
// byte and a colour pair, the current colours, a cursor with the pending
// column 81, scrolling of rows 1 to 24), and the device around it that
// takes keys and sounds the bell.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mervo {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

// The codes keyCode gives for the keys the program acts on: a character's
// own code, or the PC scan code of a key without one. Only the last
// character counts, so the letters H, P, K, M and D give Up, Down, Left,
// Right and F10 as well.
enum KeyCode : int {
  kKeyEnter = 13,
  kKeyEsc = 27,
  kKeyF10 = 68,
  kKeyHome = 71,
  kKeyUp = 72,
  kKeyLeft = 75,
  kKeyRight = 77,
  kKeyEnd = 79,
  kKeyDown = 80,
  kKeyIns = 82,
  kKeyDel = 83,
  kKeyCtrlLeft = 115,
  kKeyCtrlRight = 116,
  kKeyCtrlEnd = 117,
};

class ScreenPicture;

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  // Makes the terminal show the picture: cells, cursor and its shape.
  virtual void show(const ScreenPicture& picture) = 0;
  // Waits for the next key and returns it as a key text: one character, or
  // NUL and the PC scan code. Throws ProgramInterrupted on a signal.
  virtual std::string waitKey(const ScreenPicture& picture) = 0;
  virtual void beep() = 0;
};

// What the screen shows, as a value: a copy is a snapshot that can be put
// back (screen_kit's restoreCells).
class ScreenPicture {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  ScreenPicture() { clearCells(); }

  // Every cell a blank in the current colours; cursor to row 1, column 1.
  void clearScreen();
  // Throws RunError 5 for a foreground outside 0..15 or a background
  // outside 0..7.
  void setColors(int foreground);
  void setColors(int foreground, int background);
  // Throws RunError 5 outside 1..25 / 1..80.
  void moveCursor(int row, int column);
  void writeText(std::string_view text);
  void writeLine(std::string_view text = {});
  // The character code shown at a cell; RunError 5 outside the screen.
  std::uint8_t readCell(int row, int column) const;

  // Read-back for the backend and for tests.
  const Cell& cell(int row, int column) const { return cells_[(row - 1) * kColumns + (column - 1)]; }
  std::string rowText(int row) const;  // the 80 bytes of a row
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }  // 81 while a line end is pending
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool insertMode() const { return insertMode_; }
  // Cells, cursor and colours alike.
  bool operator==(const ScreenPicture&) const = default;

 private:
  void clearCells();
  void putChar(std::uint8_t ch);
  void lineEnd();
  void scroll();

  std::array<Cell, std::size_t{kRows} * kColumns> cells_{};
  int row_ = 1, column_ = 1;
  int fg_ = 7, bg_ = 0;
  bool cursorVisible_ = false;
  bool insertMode_ = false;

  friend class EntryReader;
};

// The one screen the program draws on: its picture, the keyboard and the
// bell. A ScreenBackend shows it on a real terminal and supplies keys;
// without one the screen is only a picture (list runs without a terminal,
// tests), fed keys from a queue.
class TextScreen : public ScreenPicture {
 public:
  explicit TextScreen(ScreenBackend* backend = nullptr) : backend_(backend) {}
  // One device: a copy would share the backend and split the key queue;
  // a snapshot copies the picture().
  TextScreen(const ScreenPicture&) = delete;
  TextScreen& operator=(const ScreenPicture&) = delete;
  TextScreen(TextScreen&&) = default;
  TextScreen& operator=(TextScreen&&) = default;

  void setBackend(ScreenBackend* backend) { backend_ = backend; }
  ScreenBackend* backend() const { return backend_; }
  const ScreenPicture& picture() const { return *this; }

  // Next key, waiting for it (what the editors' key loops use). Ctrl+C
  // (code 3) outside readEntry throws ProgramInterrupted(SIGINT). Without a
  // backend and with no queued key it throws std::logic_error: a test's
  // script of keys ran out.
  std::string waitKey();
  static int keyCode(std::string_view key);
  // One entry typed at the cursor, with the editing keys; ends with a line
  // end. Ctrl+C writes "*Break*" and throws ProgramInterrupted(SIGINT).
  std::string readEntry();
  // The same entry, with the same keys and items, kept within the field of
  // `width` cells that starts at the cursor (cut at the row's end): the
  // field shows the part of a longer text around the position, with a mark
  // in its first or last cell where the text goes on. Nothing is drawn
  // outside it: no line end after Enter, and a refused entry beeps and stays
  // in the field to be mended. An item longer than `longest` characters,
  // without its blanks at either end, is refused so too, the cursor on its
  // first character beyond `longest`. Ctrl+C writes "*Break*" within the
  // field. RunError 5 for a width below 1 or a cursor pending at column 81.
  std::string readFieldEntry(int width, std::size_t longest = kLongestEntry);
  // The most characters an entry holds.
  static constexpr std::size_t kLongestEntry = 255;
  // Without a backend the bell is held until present() has one to show
  // the screen on (a list run starts its terminal only at the end).
  void beep();
  // Shows the picture on the backend now (before leaving, for instance),
  // and sounds a bell that was held.
  void present();

  // Keys for a screen without a backend (tests): waitKey takes them in
  // order; a NUL starts a two-character key.
  void queueKeys(std::string_view keys) { pending_ += keys; }
  // The next queued key, "" when none is left: what a run left unread.
  std::string takeQueuedKey();

 private:
  // The next key, shown the picture first; no Ctrl+C handling (readEntry
  // treats Ctrl+C itself).
  std::string nextKey();

  bool bellHeld_ = false;
  ScreenBackend* backend_ = nullptr;
  std::string pending_;

  friend class EntryReader;
};

}  // namespace mervo
