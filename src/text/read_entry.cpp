// The one-line entry: the editing keys, the echo on the screen and the
// reading of the typed text as one item.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "base/run_error.h"
#include "text/field_text.h"
#include "text/text_format.h"
#include "text/text_screen.h"

namespace mervo {

namespace {

constexpr std::size_t kTabWidth = 8;
constexpr int kScrollBottom = 24;
constexpr std::string_view kItemBlanks = " \t\n";
constexpr std::string_view kBreak = "*Break*";

// The typed text read as one item, or nothing when more than blanks follow
// it; then `refusedAt` is the first of those characters. `itemStart` is
// where the item begins in the typed text.
struct TakenItem {
  std::optional<std::string> value;
  std::size_t refusedAt = 0;
  std::size_t itemStart = 0;
};

TakenItem takeItem(std::string_view entry) {
  const std::size_t start = entry.find_first_not_of(kItemBlanks);
  if (start == std::string_view::npos) return {std::string()};
  std::string_view item;
  std::size_t itemStart = start;
  std::size_t restStart = entry.size();
  if (entry[start] == '"') {
    const std::size_t close = entry.find('"', start + 1);
    itemStart = start + 1;
    item = entry.substr(itemStart, close == std::string_view::npos ? close : close - itemStart);
    if (close != std::string_view::npos) restStart = close + 1;
  } else {
    const std::size_t comma = entry.find(',', start);
    item = entry.substr(start, comma == std::string_view::npos ? comma : comma - start);
    const std::size_t last = item.find_last_not_of(' ');
    item = item.substr(0, last + 1);
    if (comma != std::string_view::npos) restStart = comma;
  }
  const std::size_t refused = entry.find_first_not_of(kItemBlanks, restStart);
  if (refused != std::string_view::npos) return {std::nullopt, refused};
  return {std::string(item), 0, itemStart};
}

// Where in the typed text an item longer than `longest` characters, its
// blanks at either end not counted, has its first character too many;
// npos when it fits.
std::size_t beyondLongest(const TakenItem& item, std::size_t longest) {
  const std::string_view value = *item.value;
  const std::string_view kept = trim(value);
  if (kept.size() <= longest) return std::string_view::npos;
  return item.itemStart + static_cast<std::size_t>(kept.data() - value.data()) + longest;
}

}  // namespace

// Edits one entry on the screen, in one of two layouts. The unbounded
// entry is laid out from its start cell by the writing rule; rows_ keeps
// the screen row of each of its pieces of up to 80 characters, since
// scrolling moves the earlier pieces up. The field entry owns the cells of
// its field and nothing else: they show a window of the text that follows
// the position, marked at either end where the text goes on beyond it.
class EntryReader {
 public:
  // `fieldWidth` 0 gives the unbounded entry; a field's item may be no
  // longer than `longest`.
  // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the field's width on screen, then the entry's
  // longest length.
  EntryReader(TextScreen& screen, int fieldWidth, std::size_t longest = TextScreen::kLongestEntry)
      : screen_(screen), fieldWidth_(fieldWidth), longest_(longest) {}

  std::string read() {
    struct Restore {
      TextScreen& screen;
      ~Restore() {
        screen.cursorVisible_ = false;
        screen.insertMode_ = false;
      }
    } restore{screen_};
    if (inField()) return readInField();
    for (;;) {
      begin();
      while (!handle(waitKey())) redraw();
      moveBehindEntry();
      screen_.lineEnd();
      if (std::optional<std::string> item = takeItem(text_).value) return *item;
      screen_.lineEnd();
      screen_.writeText("Redo from start");
      screen_.lineEnd();
    }
  }

 private:
  bool inField() const { return fieldWidth_ > 0; }

  // A refused entry stays in the field to be mended, the cursor on the
  // first character that is too many: what follows the item, or what goes
  // beyond the longest item. Enter ends at the end of the entry, and no
  // line end follows (on the bottom rows it would scroll the screen).
  std::string readInField() {
    if (screen_.column_ > TextScreen::kColumns) throw RunError(kIllegalCall, "entry field position");
    fieldWidth_ = std::min(fieldWidth_, TextScreen::kColumns + 1 - screen_.column_);
    begin();
    drawField();
    for (;;) {
      while (!handle(waitKey())) drawField();
      position_ = text_.size();
      const TakenItem item = takeItem(text_);
      const std::size_t refusedAt = item.value ? beyondLongest(item, longest_) : item.refusedAt;
      if (refusedAt == std::string_view::npos) {
        drawField();
        placeCursor();
        return *item.value;
      }
      screen_.beep();
      screen_.insertMode_ = false;
      position_ = refusedAt;
      drawField();
    }
  }

  // A pending line end (column 81) stays pending: the layout puts the first
  // character on the next row, and an entry left empty moves no further
  // than Enter's line end.
  void begin() {
    startColumn_ = screen_.column_;
    rows_.assign(1, screen_.row_);
    text_.clear();
    position_ = 0;
    drawn_ = 0;
    firstShown_ = 0;
    screen_.insertMode_ = false;
  }

  std::string waitKey() {
    placeCursor();
    screen_.cursorVisible_ = true;
    return screen_.nextKey();
  }

  // Returns true for Enter.
  bool handle(const std::string& key) {
    if (key.size() == 2 && key[0] == '\0') {
      handleExtended(static_cast<std::uint8_t>(key[1]));
      return false;
    }
    const auto code = static_cast<std::uint8_t>(key[0]);
    switch (code) {
      case '\r':
        return true;
      case '\x1b':
        screen_.insertMode_ = false;
        text_.clear();
        position_ = 0;
        break;
      case '\b':
        backspace();
        break;
      case '\t':
        tab();
        break;
      case '\x03':
        interrupt();
        break;
      default:
        // Other control characters have no meaning in an entry.
        if (code >= 32) type(static_cast<char>(code));
        break;
    }
    return false;
  }

  void handleExtended(int scanCode) {
    const bool wasInsert = screen_.insertMode_;
    screen_.insertMode_ = false;
    switch (scanCode) {
      case kKeyIns:
        screen_.insertMode_ = !wasInsert;
        break;
      case kKeyDel:
        screen_.insertMode_ = wasInsert;
        if (position_ < text_.size()) text_.erase(position_, 1);
        break;
      case kKeyLeft:
        if (position_ > 0) --position_;
        break;
      case kKeyRight:
        if (position_ < text_.size()) {
          ++position_;
        } else {
          type(' ');
        }
        break;
      case kKeyHome:
        position_ = 0;
        break;
      case kKeyEnd:
        position_ = text_.size();
        break;
      case kKeyCtrlEnd:
        text_.erase(position_);
        break;
      case kKeyCtrlLeft:
        while (position_ > 0 && !isAsciiLetterOrDigit(text_[position_ - 1])) --position_;
        while (position_ > 0 && isAsciiLetterOrDigit(text_[position_ - 1])) --position_;
        break;
      case kKeyCtrlRight:
        while (position_ < text_.size() && isAsciiLetterOrDigit(text_[position_])) ++position_;
        while (position_ < text_.size() && !isAsciiLetterOrDigit(text_[position_])) ++position_;
        break;
      default:
        screen_.insertMode_ = wasInsert;
        screen_.beep();
        break;
    }
  }

  // Places one character at the position; false (and a beep) when the
  // entry is full.
  bool type(char c) {
    const bool grows = screen_.insertMode_ || position_ == text_.size();
    if (grows && text_.size() >= TextScreen::kLongestEntry) {
      screen_.beep();
      return false;
    }
    if (grows) {
      text_.insert(position_, 1, c);
    } else {
      text_[position_] = c;
    }
    ++position_;
    return true;
  }

  void backspace() {
    if (position_ > 0) {
      --position_;
      text_.erase(position_, 1);
    } else if (!text_.empty()) {
      text_.erase(0, 1);
    }
  }

  void tab() {
    const std::size_t target = (position_ / kTabWidth + 1) * kTabWidth;
    while (position_ < target && type(' ')) {
    }
  }

  [[noreturn]] void interrupt() {
    placeCursor();
    screen_.cursorVisible_ = false;
    if (inField()) {
      // Within the field: from the cursor, or as far right as it fits.
      const std::string_view word = kBreak.substr(0, static_cast<std::size_t>(fieldWidth_));
      const int last = startColumn_ + fieldWidth_ - static_cast<int>(word.size());
      screen_.column_ = std::min(screen_.column_, last);
      screen_.writeText(word);
    } else {
      // The line end puts the shell's prompt below the message, not after it.
      screen_.writeLine(kBreak);
    }
    screen_.present();
    throw ProgramInterrupted(SIGINT);
  }

  // Shows the window of the text that keeps the position inside the field.
  void drawField() {
    scrollField();
    const auto width = static_cast<std::size_t>(fieldWidth_);
    std::string cells = marksFit() ? fieldText(std::string_view(text_).substr(firstShown_), fieldWidth_)
                                   : text_.substr(firstShown_, width);
    cells.resize(width, ' ');
    if (marksFit() && firstShown_ > 0) cells[0] = kMoreToTheLeft;
    screen_.row_ = rows_.front();
    screen_.column_ = startColumn_;
    screen_.writeText(cells);
  }

  // Marks need a cell for the cursor between them.
  bool marksFit() const { return fieldWidth_ >= 3; }

  // Moves the window as little as it takes to put the position on a cell
  // of the field that no mark covers, and never leaves more than the one
  // cell behind the end of the text blank.
  void scrollField() {
    const auto width = static_cast<std::size_t>(fieldWidth_);
    const std::size_t cellsNeeded = text_.size() + 1;
    if (cellsNeeded < firstShown_ + width) firstShown_ = cellsNeeded > width ? cellsNeeded - width : 0;
    const auto firstUsable = [&]() -> std::size_t { return marksFit() && firstShown_ > 0 ? 1 : 0; };
    const auto lastUsable = [&]() -> std::size_t {
      const bool moreToTheRight = marksFit() && text_.size() > firstShown_ + width;
      return moreToTheRight ? width - 2 : width - 1;
    };
    while (firstShown_ > 0 && position_ < firstShown_ + firstUsable()) --firstShown_;
    while (position_ > firstShown_ + lastUsable()) ++firstShown_;
  }

  // Redraws the entry from its start; cells of characters gone are blanked.
  void redraw() {
    const std::size_t extent = std::max(text_.size(), drawn_);
    for (std::size_t index = 0; index < extent; ++index) {
      const auto [piece, column] = layout(index);
      while (rows_.size() <= piece) addRow();
      screen_.row_ = rows_[piece];
      screen_.column_ = column;
      screen_.putChar(static_cast<std::uint8_t>(index < text_.size() ? text_[index] : ' '));
    }
    drawn_ = text_.size();
  }

  // The next row for the entry, by the line end rule; a scroll moves the
  // pieces already in the scroll region up by one row (row 25 stays).
  void addRow() {
    const int last = rows_.back();
    screen_.row_ = last;
    screen_.lineEnd();
    if (last >= kScrollBottom) {
      for (int& row : rows_) {
        if (row <= kScrollBottom) --row;
      }
    }
    rows_.push_back(screen_.row_);
  }

  // Piece index and column of an entry position.
  std::pair<std::size_t, int> layout(std::size_t index) const {
    const std::size_t offset = static_cast<std::size_t>(startColumn_ - 1) + index;
    return {offset / TextScreen::kColumns, static_cast<int>(offset % TextScreen::kColumns) + 1};
  }

  // The cursor at the entry position; behind a last character in column 80
  // it is pending at column 81, like after writing. In a field it is always
  // on one of the field's cells.
  void placeCursor() {
    if (inField()) {
      screen_.row_ = rows_.front();
      screen_.column_ = startColumn_ + static_cast<int>(position_ - firstShown_);
      return;
    }
    const auto [piece, column] = layout(position_);
    if (piece < rows_.size()) {
      screen_.row_ = rows_[piece];
      screen_.column_ = column;
    } else {
      screen_.row_ = rows_.back();
      screen_.column_ = TextScreen::kColumns + 1;
    }
  }

  // Where writing the entry would have left the cursor.
  void moveBehindEntry() {
    if (text_.empty()) {
      screen_.row_ = rows_.front();
      screen_.column_ = startColumn_;
      return;
    }
    const auto [piece, column] = layout(text_.size() - 1);
    screen_.row_ = rows_[piece];
    screen_.column_ = column + 1;
  }

  TextScreen& screen_;
  std::string text_;
  std::size_t position_ = 0;
  std::size_t drawn_ = 0;
  int fieldWidth_ = 0;
  std::size_t longest_ = TextScreen::kLongestEntry;
  // The first character a field shows (its first cell holds the mark when
  // that is not the first of the entry).
  std::size_t firstShown_ = 0;
  int startColumn_ = 1;
  std::vector<int> rows_;
};

std::string TextScreen::readEntry() {
  return EntryReader(*this, 0).read();
}

std::string TextScreen::readFieldEntry(int width, std::size_t longest) {
  if (width < 1) throw RunError(kIllegalCall, "entry field width");
  return EntryReader(*this, width, longest).read();
}

}  // namespace mervo
