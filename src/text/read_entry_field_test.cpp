// The entry kept within a field: what the field shows while a text longer
// than the field is typed and edited, and that nothing outside the field
// ever changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "testing/pc_keys.h"
#include "text/text_screen.h"

namespace mervo {
namespace {

const char kLeftMark = '\xAE';
const char kRightMark = '\xAF';

// The keys of a text, a NUL starting a two-character key.
std::vector<std::string> keysOf(const std::string& text) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = text[i] == '\0' ? 2 : 1;
    keys.push_back(text.substr(i, length));
    i += length;
  }
  return keys;
}

std::string repeated(const std::string& key, int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += key;
  return keys;
}

// `count` characters 0123456789 over and over: every position tells
// which character of the entry it shows.
std::string digits(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text.push_back(static_cast<char>('0' + i % 10));
  return text;
}

// A screen in which every cell differs from its neighbours, in characters
// and colours, so that any stray write shows.
ScreenPicture patternedScreen() {
  ScreenPicture screen;
  for (int row = 1; row <= ScreenPicture::kRows; ++row) {
    screen.setColors(row % 16, row % 8);
    screen.moveCursor(row, 1);
    std::string text;
    for (int column = 1; column <= ScreenPicture::kColumns; ++column)
      text.push_back(static_cast<char>(33 + (row * 7 + column) % 90));
    screen.writeText(text);
  }
  return screen;
}

struct Field {
  int row, column, width;
};

// Hands out the keys and, each time a key is asked for, checks the screen:
// every cell outside the field as it was at the start, the cursor on a cell
// of the field, shown.
class FieldWatch : public ScreenBackend {
 public:
  FieldWatch(std::vector<std::string> keys, const ScreenPicture& start, Field field)
      : keys_(std::move(keys)), start_(start), field_(field) {}

  void show(const ScreenPicture& screen) override { checkOutside(screen); }
  std::string waitKey(const ScreenPicture& screen) override {
    checkOutside(screen);
    waits.push_back(screen);
    EXPECT_EQ(screen.cursorRow(), field_.row) << "key " << next_;
    EXPECT_GE(screen.cursorColumn(), field_.column) << "key " << next_;
    EXPECT_LT(screen.cursorColumn(), field_.column + field_.width) << "key " << next_;
    EXPECT_TRUE(screen.cursorVisible());
    if (next_ == keys_.size()) throw std::logic_error("script of keys ran out");
    return keys_[next_++];
  }
  void beep() override { ++beeps; }

  // The first cell outside the field that differs from the start.
  void checkOutside(const ScreenPicture& screen) const {
    for (int row = 1; row <= ScreenPicture::kRows; ++row) {
      for (int column = 1; column <= ScreenPicture::kColumns; ++column) {
        const bool inField =
            row == field_.row && column >= field_.column && column < field_.column + field_.width;
        if (inField) continue;
        ASSERT_EQ(screen.cell(row, column), start_.cell(row, column))
            << "cell " << row << "," << column << " after key " << next_;
      }
    }
  }

  std::vector<ScreenPicture> waits;
  int beeps = 0;

 private:
  std::vector<std::string> keys_;
  ScreenPicture start_;
  Field field_;
  std::size_t next_ = 0;
};

// The cells of a field as the tables write them: < and > for the marks
// of text beyond the field's first and last cell.
std::string marked(std::string cells) {
  for (char& c : cells) {
    if (c == '<') c = kLeftMark;
    if (c == '>') c = kRightMark;
  }
  return cells;
}

std::string fieldCells(const ScreenPicture& screen, Field field) {
  return screen.rowText(field.row).substr(static_cast<std::size_t>(field.column - 1),
                                          static_cast<std::size_t>(field.width));
}

// `keys` for an entry in `field` on the patterned screen, in 14 on 1. The
// entry is told a width; the field is the part of it the row has room for.
struct FieldRun {
  FieldRun(Field field, const std::string& keys)
      : start(patternedScreen()), watch(keysOf(keys), start, field), screen(&watch) {
    static_cast<ScreenPicture&>(screen) = start;
    screen.setColors(14, 1);
    screen.moveCursor(field.row, field.column);
  }
  // The entry, and the screen checked once more after it.
  std::string read(int width) {
    result = screen.readFieldEntry(width);
    watch.checkOutside(screen);
    return result;
  }

  ScreenPicture start;
  FieldWatch watch;
  TextScreen screen;
  std::string result;
};

TEST(ReadFieldEntryTest, TheFieldShowsAWindowThatFollowsThePosition) {
  const Field eight{5, 20, 8};
  struct Case {
    const char* name;
    std::string keys;   // Enter is added
    std::string shown;  // the field when Enter is pressed
    int cursor;         // the cell of the cursor then, from 0
    std::string result;
    std::string afterEnter;  // the field after Enter
  };
  const std::string twenty = digits(20);
  const std::vector<Case> cases = {
      {"a short entry", "abc", "abc     ", 3, "abc", "abc     "},
      {"nothing typed", "", "        ", 0, "", "        "},
      {"seven fill all but the cursor's cell", "abcdefg", "abcdefg ", 7, "abcdefg", "abcdefg "},
      {"the eighth scrolls the start out of view", "abcdefgh", "<cdefgh ", 7, "abcdefgh", "<cdefgh "},
      {"a long entry shows its end", twenty, "<456789 ", 7, twenty, "<456789 "},
      {"Home shows the start, cut and marked", twenty + kHomeKey, "0123456>", 0, twenty, "<456789 "},
      {"End after Home shows the end again", twenty + kHomeKey + kEndKey, "<456789 ", 7, twenty, "<456789 "},
      {"Right through the window scrolls by one", twenty + kHomeKey + repeated(kRightKey, 7), "<234567>", 6,
       twenty, "<456789 "},
      {"Left back to the start of the window scrolls by one", twenty + repeated(kLeftKey, 7), "<3456789", 1,
       twenty, "<456789 "},
      {"inserting in the middle of a scrolled entry",
       twenty + kHomeKey + repeated(kRightKey, 10) + kInsKey + "XY", "<789XY0>", 6, "0123456789XY0123456789",
       "<456789 "},
      {"overwriting in the middle of a scrolled entry", twenty + kHomeKey + repeated(kRightKey, 12) + "ab",
       "<901ab4>", 6, "012345678901ab456789", "<456789 "},
      {"Del in the middle pulls the rest in", twenty + repeated(kLeftKey, 5) + kDelKey + kDelKey, "<234789 ",
       4, "012345678901234789", "<234789 "},
      {"Backspace at the end shows more of the start", twenty + "\b\b\b", "<123456 ", 7, digits(17),
       "<123456 "},
      {"Ctrl+End cuts from the position", twenty + kHomeKey + kRightKey + kRightKey + kCtrlEndKey, "01      ",
       2, "01", "01      "},
      {"Ctrl+Left to the word start", "one two three four" + kCtrlLeftKey + kCtrlLeftKey + kCtrlLeftKey,
       "<two th>", 1, "one two three four", "<e four "},
      {"Esc empties a scrolled entry", twenty + kEscKey + "z", "z       ", 1, "z", "z       "},
      {"Tab past the field", "ab\t", "<       ", 7, "ab", "<       "},
      {"blanks around the item", "   abc   ", "<abc    ", 7, "abc", "<abc    "},
      {"a quoted comma", "\"a,b\"", "\"a,b\"   ", 5, "a,b", "\"a,b\"   "},
      {"keys without a character", "ab" + kUpKey, "ab      ", 2, "ab", "ab      "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldRun run(eight, c.keys + kEnterKey);
    run.read(eight.width);
    const ScreenPicture& atEnter = run.watch.waits.back();
    EXPECT_EQ(fieldCells(atEnter, eight), marked(c.shown));
    EXPECT_EQ(atEnter.cursorColumn(), eight.column + c.cursor);
    EXPECT_EQ(run.result, c.result);
    EXPECT_EQ(fieldCells(run.screen, eight), marked(c.afterEnter));
    for (int column = eight.column; column < eight.column + eight.width; ++column) {
      EXPECT_EQ(run.screen.cell(eight.row, column).fg, 14);
      EXPECT_EQ(run.screen.cell(eight.row, column).bg, 1);
    }
    // No line end: the cursor stays on the field's row, hidden.
    EXPECT_EQ(run.screen.cursorRow(), eight.row);
    EXPECT_FALSE(run.screen.cursorVisible());
    EXPECT_FALSE(run.screen.insertMode());
  }
}

TEST(ReadFieldEntryTest, TheWholeEntryOf255CharactersScrollsThroughAnEightCellField) {
  const Field eight{12, 62, 8};
  const std::string full = digits(255);
  FieldRun run(eight, full + "x" + kHomeKey + kEndKey + kEnterKey);
  run.read(eight.width);
  EXPECT_EQ(run.result, full);
  EXPECT_EQ(run.watch.beeps, 1);  // the 256th character
  ASSERT_EQ(run.watch.waits.size(), 259u);
  for (std::size_t typed = 0; typed <= 255; ++typed) {
    SCOPED_TRACE("typed " + std::to_string(typed));
    const ScreenPicture& shot = run.watch.waits[typed];
    std::string window;
    if (typed < 8) {
      window = full.substr(0, typed);
    } else {
      window = kLeftMark + full.substr(typed - 6, 6);
    }
    window.resize(8, ' ');
    EXPECT_EQ(fieldCells(shot, eight), window);
    EXPECT_EQ(shot.cursorColumn(), eight.column + static_cast<int>(std::min<std::size_t>(typed, 7)));
  }
  const ScreenPicture& atHome = run.watch.waits[257];
  EXPECT_EQ(fieldCells(atHome, eight), "0123456" + std::string(1, kRightMark));
  EXPECT_EQ(atHome.cursorColumn(), eight.column);
  EXPECT_EQ(fieldCells(run.watch.waits[258], eight), kLeftMark + full.substr(249) + " ");
}

TEST(ReadFieldEntryTest, AWideFieldShowsALongPathByItsStartOrItsEnd) {
  const Field path{2, 35, 42};
  const std::string sixty = "/srv/" + std::string(55, 'p');
  FieldRun run(path, sixty + kHomeKey + kEnterKey);
  EXPECT_EQ(run.read(path.width), sixty);
  ASSERT_EQ(run.watch.waits.size(), 62u);
  EXPECT_EQ(fieldCells(run.watch.waits[60], path), kLeftMark + sixty.substr(20) + " ");
  EXPECT_EQ(fieldCells(run.watch.waits[61], path), sixty.substr(0, 41) + kRightMark);
  EXPECT_EQ(fieldCells(run.screen, path), kLeftMark + sixty.substr(20) + " ");  // Enter went to the end
}

TEST(ReadFieldEntryTest, ARefusedEntryBeepsAndStaysInTheFieldWithTheCursorOnWhatIsTooMuch) {
  const Field eight{7, 30, 8};
  struct Case {
    const char* name;
    std::string keys;   // Enter is added, then the entry is mended
    std::string shown;  // the field when the refused entry waits to be mended
    int cursor;
    std::string mend;
    std::string result;
  };
  const std::vector<Case> cases = {
      {"a comma", "a,b", "a,b     ", 1, kDelKey, "ab"},
      {"a comma behind blanks", "  x  ,", "  x  ,  ", 5, kDelKey, "x"},
      {"text after the closing quote", "\"a\"b", "\"a\"b    ", 3, kDelKey, "a"},
      {"a comma after the closing quote", "\"a\" ,", "\"a\" ,   ", 4, kDelKey, "a"},
      {"a comma far into a long entry", std::string(20, 'x') + ",y", "<xxxx,y ", 5, kDelKey,
       std::string(20, 'x') + "y"},
      {"insert mode is off again", "a,b" + kHomeKey + kInsKey, "a,b     ", 1, "-", "a-b"},
      {"typed over from the comma", "a,b", "a,b     ", 1, "nd", "and"},
      {"refused again", "a,b", "a,b     ", 1, kEnterKey + kEscKey + "ok", "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> keys = keysOf(c.keys);
    FieldRun run(eight, c.keys + kEnterKey + c.mend + kEnterKey);
    run.read(eight.width);
    const ScreenPicture& refused = run.watch.waits.at(keys.size() + 1);
    EXPECT_EQ(fieldCells(refused, eight), marked(c.shown));
    EXPECT_EQ(refused.cursorColumn(), eight.column + c.cursor);
    EXPECT_FALSE(refused.insertMode());
    EXPECT_EQ(run.result, c.result);
    EXPECT_EQ(run.watch.beeps, c.mend.starts_with(kEnterKey) ? 2 : 1);
    EXPECT_EQ(run.screen.cursorRow(), eight.row);
  }
}

// An item may be held to a length: a longer one is refused as text after
// the item is, the cursor on its first character beyond the length, with
// blanks around the item not counted.
TEST(ReadFieldEntryTest, AnItemLongerThanItMayBeIsRefusedAtItsFirstCharacterTooMany) {
  const Field eight{7, 30, 8};
  struct Case {
    const char* name;
    std::string keys;  // Enter is added; when refused, the mend and Enter too
    std::size_t longest;
    int cursor;  // the field's cell under the cursor when refused; -1 when taken
    std::string shown;
    std::string mend;
    std::string result;
  };
  const std::vector<Case> cases = {
      {"as long as it may be", "abcd", 4, -1, "abcd    ", "", "abcd"},
      {"blanks around it not counted", " abcd  ", 4, -1, " abcd   ", "", "abcd"},
      {"one too many", "abcde", 4, 4, "abcde   ", kDelKey, "abcd"},
      {"one too many behind blanks", "  abcde", 4, 6, "  abcde ", kBackspaceKey, "abce"},
      {"quoted, blanks inside not counted", "\" abc \"", 3, -1, "\" abc \" ", "", " abc "},
      {"quoted, one too many", "\"abcd\"", 3, 4, "\"abcd\"  ", kDelKey, "abc"},
      {"longer than the field", digits(12), 8, 3, "<678901 ", kCtrlEndKey, digits(8)},
      {"a comma is refused first", "abcdef,", 4, 6, "abcdef, ", kDelKey + kEnterKey + kDelKey + kDelKey,
       "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool refused = c.cursor >= 0;
    FieldRun run(eight, c.keys + kEnterKey + (refused ? c.mend + kEnterKey : ""));
    run.result = run.screen.readFieldEntry(eight.width, c.longest);
    run.watch.checkOutside(run.screen);
    EXPECT_EQ(run.result, c.result);
    if (!refused) {
      EXPECT_EQ(run.watch.beeps, 0);
      EXPECT_EQ(fieldCells(run.screen, eight), marked(c.shown));
      continue;
    }
    const ScreenPicture& shot = run.watch.waits.at(keysOf(c.keys).size() + 1);
    EXPECT_EQ(fieldCells(shot, eight), marked(c.shown));
    EXPECT_EQ(shot.cursorColumn(), eight.column + c.cursor);
    EXPECT_FALSE(shot.insertMode());
    EXPECT_GE(run.watch.beeps, 1);
  }
}

TEST(ReadFieldEntryTest, CtrlCWritesBreakWithinTheField) {
  struct Case {
    const char* name;
    Field field;
    std::string keys;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"from the cursor", {4, 10, 12}, "abc", "abc*Break*  "},
      {"moved left where it would run out", {4, 10, 8}, "abc", "a*Break*"},
      {"in a scrolled entry", {4, 10, 8}, digits(20), "<*Break*"},
      {"cut in a narrow field", {4, 10, 5}, "", "*Brea"},
      {"at the end of a row", {24, 75, 6}, "abcdef", "*Break"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldRun run(c.field, c.keys + "\x03");
    // Told more than the row has room for: the field ends at column 80.
    EXPECT_THROW(run.read(c.field.column + c.field.width > 80 ? 20 : c.field.width), ProgramInterrupted);
    run.watch.checkOutside(run.screen);
    EXPECT_EQ(fieldCells(run.screen, c.field), marked(c.shown));
    EXPECT_FALSE(run.screen.cursorVisible());
  }
}

TEST(ReadFieldEntryTest, AFieldIsCutAtTheEndOfItsRowAndEnterNeverScrolls) {
  struct Case {
    const char* name;
    Field field;  // as the row has room for it
    int width;    // as the entry is told
    std::string keys;
    std::string shown;
    int cursor;
    std::string result;
  };
  const std::vector<Case> cases = {
      {"up to column 80", {9, 76, 5}, 8, "abcdefg", "<efg ", 4, "abcdefg"},
      {"on row 24", {24, 1, 10}, 10, "abc", "abc       ", 3, "abc"},
      {"on row 25", {25, 71, 10}, 10, digits(12), "<45678901 ", 9, digits(12)},
      {"one cell wide, without marks", {3, 3, 1}, 1, "abc", " ", 0, "abc"},
      {"two cells wide, without marks", {3, 3, 2}, 2, "abc", "c ", 1, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldRun run(c.field, c.keys + kHomeKey + kEndKey + kEnterKey);
    EXPECT_EQ(run.read(c.width), c.result);
    EXPECT_EQ(fieldCells(run.watch.waits.back(), c.field), marked(c.shown));
    EXPECT_EQ(run.watch.waits.back().cursorColumn(), c.field.column + c.cursor);
    EXPECT_EQ(run.screen.cursorRow(), c.field.row);
    EXPECT_LE(run.screen.cursorColumn(), ScreenPicture::kColumns);
  }
}

TEST(ReadFieldEntryTest, AFieldMustBeOnTheScreen) {
  TextScreen screen;
  screen.queueKeys("a\r");
  EXPECT_THROW(screen.readFieldEntry(0), RunError);
  screen.moveCursor(3, 1);
  screen.writeText(std::string(80, '-'));  // a line end pending at column 81
  EXPECT_THROW(screen.readFieldEntry(8), RunError);
  EXPECT_EQ(screen.rowText(4), std::string(80, ' '));
  EXPECT_FALSE(screen.cursorVisible());
}

}  // namespace
}  // namespace mervo
