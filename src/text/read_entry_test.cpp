/*
 * Runs readEntry on a TextScreen with scripted keys and checks what comes back and what stays
 * behind: the returned string, the cells, the cursor, the mode flags and the beeps. Keys arrive in
 * one of two ways: queueKeys takes them run together in one string, while ScriptedBackend hands
 * out one string per key and also records the screen. A script needs an Enter for each entry it
 * means to finish, or the keys run out and std::logic_error is thrown. Expected rows and columns
 * count from 1, on 80 columns and 25 rows.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "testing/pc_keys.h"
#include "text/text_screen.h"

namespace mervo {
namespace {

// What the terminal was asked to show each time the entry waited, and the
// keys it hands out.
class ScriptedBackend : public ScreenBackend {
 public:
  struct Shown {
    int row, column;
    bool cursorVisible, insertMode;
    // Lets a test compare a whole vector of snapshots with the expected one in a single EXPECT_EQ.
    bool operator==(const Shown&) const = default;
  };
  explicit ScriptedBackend(std::vector<std::string> keys) : keys_(std::move(keys)) {}
  // Copies the four values at once, because the screen goes on changing as later keys are handled.
  void show(const ScreenPicture& screen) override {
    shown.push_back({screen.cursorRow(), screen.cursorColumn(), screen.cursorVisible(), screen.insertMode()});
  }
  // A two-character key must be one element of the script, since an element is handed out whole.
  // Throwing at the end makes a script without its Enter fail instead of waiting forever.
  std::string waitKey(const ScreenPicture&) override {
    if (next_ == keys_.size()) throw std::logic_error("script of keys ran out");
    return keys_[next_++];
  }
  void beep() override { ++beeps; }

  std::vector<Shown> shown;
  int beeps = 0;

 private:
  std::vector<std::string> keys_;
  std::size_t next_ = 0;
};

// Every call gets a new screen, so no text or mode carries over from one case to the next. Enter
// is added here, so the cases leave it out.
std::string entryOf(const std::string& keys) {
  TextScreen screen;
  screen.queueKeys(keys + "\r");
  return screen.readEntry();
}

TEST(ReadEntryTest, EditingKeys) {
  struct Case {
    const char* name;
    std::string keys;
    std::string result;
  };
  // The mode cases end in a character whose effect tells inserting from overwriting. For
  // "Backspace keeps insert", two Lefts in abcd reach position 2, Backspace leaves acd at position
  // 1, and X gives aXcd; overwriting would give aXd. At position 0 Backspace removes the character
  // under the cursor, so two of them turn abc into c. The literal with control characters is split
  // before its b because \x1a would otherwise take the b as another hex digit.
  const std::vector<Case> cases = {
      {"plain text", "abc", "abc"},
      {"nothing", "", ""},
      {"blanks only", "   ", ""},
      {"blanks around", "  abc  ", "abc"},
      {"quoted comma", "\"a,b\"", "a,b"},
      {"quote without end", "  \"x, y ", "x, y "},
      {"blanks after the closing quote", "\"q\"   ", "q"},
      {"inner blanks stay", "a  b", "a  b"},
      {"code page bytes", "\x81\xe1\xff", "\x81\xe1\xff"},
      {"other control characters ignored",
       "a\x01\x02\n\x1a"
       "b",
       "ab"},
      {"overwrite", "abc" + kHomeKey + "X", "Xbc"},
      {"insert", "abc" + kHomeKey + kInsKey + "XY", "XYabc"},
      {"Ins again switches back", "abc" + kHomeKey + kInsKey + kInsKey + "X", "Xbc"},
      {"Left switches insert off", "abc" + kInsKey + kLeftKey + "X", "abX"},
      {"Right switches insert off", "abc" + kHomeKey + kInsKey + kRightKey + "X", "aXc"},
      {"Home switches insert off", "abc" + kInsKey + kHomeKey + "X", "Xbc"},
      {"End switches insert off", "abc" + kHomeKey + kInsKey + kEndKey + kLeftKey + "X", "abX"},
      {"Esc switches insert off", "abc" + kInsKey + kEscKey + "de" + kHomeKey + "X", "Xe"},
      {"Ctrl+End switches insert off", "abcd" + kLeftKey + kInsKey + kCtrlEndKey + kHomeKey + "X", "Xbc"},
      {"Ctrl+Left switches insert off", "ab cd" + kInsKey + kCtrlLeftKey + "X", "ab Xd"},
      {"Ctrl+Right switches insert off", "ab cd" + kHomeKey + kInsKey + kCtrlRightKey + "X", "ab Xd"},
      {"Backspace keeps insert", "abcd" + kLeftKey + kLeftKey + kInsKey + kBackspaceKey + "X", "aXcd"},
      {"Del keeps insert", "abcd" + kHomeKey + kInsKey + kDelKey + "X", "Xbcd"},
      {"Esc erases", "abc" + kEscKey + "d", "d"},
      {"Backspace at the end", "abc" + kBackspaceKey, "ab"},
      {"Backspace inside", "abc" + kLeftKey + kBackspaceKey, "ac"},
      {"Backspace at the first position", "abc" + kHomeKey + kBackspaceKey + kBackspaceKey, "c"},
      {"Backspace on nothing", kBackspaceKey + "a", "a"},
      {"Del at the position", "abc" + kHomeKey + kRightKey + kDelKey, "ac"},
      {"Del at the end", "abc" + kDelKey, "abc"},
      {"Left at the start", "ab" + kHomeKey + kLeftKey + "X", "Xb"},
      {"Right at the end adds a space", "ab" + kRightKey + kRightKey + "c", "ab  c"},
      {"End", "abc" + kHomeKey + kEndKey + "d", "abcd"},
      {"Ctrl+End", "abcdef" + kHomeKey + kRightKey + kRightKey + kCtrlEndKey + "X", "abX"},
      {"Ctrl+End at the end", "ab" + kCtrlEndKey + "c", "abc"},
      {"Ctrl+Left to the word start", "one two" + kCtrlLeftKey + "X", "one Xwo"},
      {"Ctrl+Left over non-word runs", "foo-+bar" + kCtrlLeftKey + kCtrlLeftKey + "X", "Xoo-+bar"},
      {"Ctrl+Left at the start", "ab" + kHomeKey + kCtrlLeftKey + "X", "Xb"},
      {"Ctrl+Right to the next word", "one two9 x" + kHomeKey + kCtrlRightKey + kCtrlRightKey + "X",
       "one two9 X"},
      {"Ctrl+Right from inside a word", "ab12-cd" + kHomeKey + kRightKey + kCtrlRightKey + "X", "ab12-Xd"},
      {"Ctrl+Right after the last word", "ab" + kHomeKey + kCtrlRightKey + "X", "abX"},
      {"Tab to the next multiple of 8", "abc" + kTabKey + "d", "abc     d"},
      {"Tab from a multiple of 8", "x" + kTabKey + kTabKey + "y", "x" + std::string(15, ' ') + "y"},
      {"Tab in insert mode", "ab" + kLeftKey + kInsKey + kTabKey, "a       b"},
      {"keys without a character do nothing", "ab" + kUpKey + kDownKey + kF10Key + extendedKey(59) + "c",
       "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(entryOf(c.keys), c.result);
  }
}

TEST(ReadEntryTest, RejectedItemAsksAgainBelow) {
  TextScreen screen;
  screen.moveCursor(2, 1);
  screen.queueKeys("a,b\rok\r");
  EXPECT_EQ(screen.readEntry(), "ok");
  EXPECT_EQ(screen.rowText(2), "a,b" + std::string(77, ' '));
  // Enter moves from row 2 to row 3, which stays blank; the message takes row 4 and the second
  // entry row 5, so its own Enter ends on row 6.
  EXPECT_EQ(screen.rowText(3), std::string(80, ' '));
  EXPECT_EQ(screen.rowText(4), "Redo from start" + std::string(65, ' '));
  EXPECT_EQ(screen.rowText(5), "ok" + std::string(78, ' '));
  EXPECT_EQ(screen.cursorRow(), 6);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(ReadEntryTest, RejectedEntries) {
  // Two reasons to refuse: a comma outside quotes, and anything but blanks after a closing quote.
  const std::vector<std::string> rejected = {"a,b", ",", "  x  ,", "\"a\"b", "\"a\" ,", "\"\"x"};
  for (const std::string& keys : rejected) {
    SCOPED_TRACE(keys);
    TextScreen screen;
    screen.queueKeys(keys + "\rgood\r");
    EXPECT_EQ(screen.readEntry(), "good");
    // The entry is on row 1 of a new screen, so with the blank row between them the message is on
    // row 3.
    EXPECT_EQ(screen.rowText(3), "Redo from start" + std::string(65, ' '));
  }
}

TEST(ReadEntryTest, EntryHoldsAtMost255Characters) {
  struct Case {
    const char* name;
    std::string extraKeys;
    // The characters expected at the end of the result in place of the last x's; empty when the
    // extra keys must change nothing.
    std::string tail;
    int beeps;
  };
  // At 255 characters whatever would lengthen the entry beeps once per key, so yz beeps twice.
  // Overwriting adds no length: Left goes to the last x and y replaces it without a beep.
  const std::vector<Case> cases = {
      {"a typed character", "yz", "", 2},
      {"Right at the end", kRightKey, "", 1},
      {"Tab at the end", kTabKey, "", 1},
      {"insert inside", kLeftKey + kInsKey + "y", "", 1},
      {"overwrite inside still works", kLeftKey + "y", "y", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> keys(255, "x");
    std::string extra = c.extraKeys;
    // Cuts the extra keys into single ones for the backend: a leading NUL marks a key of two
    // characters, which must stay together.
    while (!extra.empty()) {
      const std::size_t length = extra[0] == '\0' ? 2 : 1;
      keys.push_back(extra.substr(0, length));
      extra.erase(0, length);
    }
    keys.push_back("\r");
    ScriptedBackend backend(keys);
    TextScreen screen(&backend);
    const std::string result = screen.readEntry();
    EXPECT_EQ(result.size(), 255u);
    EXPECT_EQ(result, std::string(255 - c.tail.size(), 'x') + c.tail);
    EXPECT_EQ(backend.beeps, c.beeps);
  }
}

TEST(ReadEntryTest, TabStopsAtTheLimit) {
  // From position 252 the next multiple of 8 is 256, one past the limit, so the Tab gets only
  // three of its four spaces and beeps.
  std::vector<std::string> keys(252, "x");
  keys.push_back(kTabKey);
  keys.push_back("\r");
  ScriptedBackend limited(keys);
  TextScreen screen(&limited);
  EXPECT_EQ(screen.readEntry(), std::string(252, 'x'));  // trailing spaces are dropped
  EXPECT_EQ(limited.beeps, 1);
  // 252 is three full rows of 80 and 12 more, so the entry ends on row 4.
  EXPECT_EQ(screen.rowText(4).substr(0, 15), std::string(12, 'x') + "   ");
}

TEST(ReadEntryTest, KeysWithoutACharacterBeep) {
  ScriptedBackend backend({"a", kUpKey, kDownKey, kF10Key, extendedKey(59), "\r"});
  TextScreen screen(&backend);
  EXPECT_EQ(screen.readEntry(), "a");
  // One beep for each of the four keys between a and Enter.
  EXPECT_EQ(backend.beeps, 4);
}

TEST(ReadEntryTest, EchoInTheCurrentColoursBlanksErasedCharacters) {
  TextScreen screen;
  screen.moveCursor(7, 1);
  // Written before setColors, so the dots keep 7 on 0 and can be told from cells the entry has
  // touched.
  screen.writeText(std::string(20, '.'));
  screen.setColors(14, 1);
  screen.moveCursor(7, 5);
  // The two Lefts put the cursor on e, and the Backspaces remove d and then c. The text shrinks
  // from six characters to four, which frees columns 9 and 10.
  screen.queueKeys("abcdef" + kLeftKey + kLeftKey + kBackspaceKey + kBackspaceKey + "\r");
  EXPECT_EQ(screen.readEntry(), "abef");
  EXPECT_EQ(screen.rowText(7).substr(0, 20), "....abef  ..........");
  EXPECT_EQ(screen.cell(7, 5), (Cell{'a', 14, 1}));
  EXPECT_EQ(screen.cell(7, 9), (Cell{' ', 14, 1}));
  // Column 11 is the first cell the entry never reached; blanking must stop before it.
  EXPECT_EQ(screen.cell(7, 11), (Cell{'.', 7, 0}));
  EXPECT_EQ(screen.cursorRow(), 8);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(ReadEntryTest, LongEntryWrapsOntoTheNextRow) {
  TextScreen screen;
  screen.moveCursor(3, 75);
  // Columns 75 to 80 hold 0 to 5 and the rest goes to row 4, so Home has to find its way back to
  // row 3 for the X.
  screen.queueKeys("0123456789" + kHomeKey + "X\r");
  EXPECT_EQ(screen.readEntry(), "X123456789");
  EXPECT_EQ(screen.rowText(3).substr(74), "X12345");
  EXPECT_EQ(screen.rowText(4).substr(0, 5), "6789 ");
  EXPECT_EQ(screen.cursorRow(), 5);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(ReadEntryTest, WrappingOnRow24ScrollsAndKeepsTrackOfTheEntry) {
  TextScreen screen;
  screen.moveCursor(25, 1);
  screen.writeText("status");
  screen.moveCursor(24, 71);
  // A to J fill row 24 up to column 80, and K scrolls them to row 23. Home must then write x on
  // row 23, where the start now is, and not on row 24 where the entry began.
  screen.queueKeys("ABCDEFGHIJKLMNO" + kHomeKey + "x" + kEndKey + kBackspaceKey + "\r");
  EXPECT_EQ(screen.readEntry(), "xBCDEFGHIJKLMN");
  // Both line ends scrolled: the wrap inside the entry and the one after Enter.
  EXPECT_EQ(screen.rowText(21).substr(70), std::string(10, ' '));
  EXPECT_EQ(screen.rowText(22).substr(70), "xBCDEFGHIJ");
  EXPECT_EQ(screen.rowText(23).substr(0, 5), "KLMN ");
  EXPECT_EQ(screen.rowText(24), std::string(80, ' '));
  // Row 25 takes no part in the scrolling.
  EXPECT_EQ(screen.rowText(25).substr(0, 6), "status");
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(ReadEntryTest, EntryOnRow25ContinuesOnRow24) {
  TextScreen screen;
  screen.moveCursor(25, 79);
  screen.queueKeys("abcd\r");
  EXPECT_EQ(screen.readEntry(), "abcd");
  EXPECT_EQ(screen.rowText(25).substr(78), "ab");
  EXPECT_EQ(screen.rowText(23).substr(0, 2), "cd");  // row 24, scrolled once more by Enter
  EXPECT_EQ(screen.cursorRow(), 24);
}

TEST(ReadEntryTest, EntryEndingInColumn80EndsOnTheNextRow) {
  ScriptedBackend backend({"a", "b", "c", kBackspaceKey, "\r"});
  TextScreen screen(&backend);
  screen.moveCursor(3, 79);
  EXPECT_EQ(screen.readEntry(), "ab");
  EXPECT_EQ(screen.rowText(4), std::string(80, ' '));
  // The cursor is already at row 4, column 1 when Enter is pressed, and stays there: the wrap
  // counts as the line end and no blank row is added.
  EXPECT_EQ(screen.cursorRow(), 4);
  EXPECT_EQ(screen.cursorColumn(), 1);
  ASSERT_EQ(backend.shown.size(), 5u);
  // Column 81 means that b filled column 80 and the line end is still pending; the c carries it
  // out and lands on row 4.
  EXPECT_EQ(backend.shown[2], (ScriptedBackend::Shown{3, 81, true, false}));
  EXPECT_EQ(backend.shown[3], (ScriptedBackend::Shown{4, 2, true, false}));
  // Backspace stops at the start of row 4 and does not return to the pending position on row 3.
  EXPECT_EQ(backend.shown[4], (ScriptedBackend::Shown{4, 1, true, false}));
}

TEST(ReadEntryTest, EntryStartsOnTheNextRowWhenALineEndIsPending) {
  // The pending line end is the writing rule's: it comes with the first
  // character written, so an entry left empty gets only Enter's line end.
  struct Case {
    const char* name;
    std::string keys;
    std::string result;
    // An x is written on row 3 and Enter goes on to row 4; an entry empty at the end, even after
    // typing, leaves the cursor on row 3.
    int rowAfter;
  };
  const std::vector<Case> cases = {
      {"a character", "x", "x", 4},
      {"nothing typed", "", "", 3},
      {"typed, then erased", "xy" + kEscKey, "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextScreen screen;
    screen.moveCursor(2, 1);
    screen.writeText(std::string(80, '-'));
    screen.queueKeys(c.keys + "\r");
    EXPECT_EQ(screen.readEntry(), c.result);
    EXPECT_EQ(screen.readCell(3, 1), c.result.empty() ? ' ' : 'x');
    EXPECT_EQ(screen.rowText(2), std::string(80, '-'));
    EXPECT_EQ(screen.cursorRow(), c.rowAfter);
    EXPECT_EQ(screen.cursorColumn(), 1);
  }
}

TEST(ReadEntryTest, CursorIsShownAtTheEntryPositionWhileWaiting) {
  ScriptedBackend backend({"a", "b", kLeftKey, kInsKey, kHomeKey, "\r"});
  TextScreen screen(&backend);
  screen.moveCursor(10, 20);
  EXPECT_EQ(screen.readEntry(), "ab");
  // One snapshot before each of the six keys, the first before anything is typed. Ins changes only
  // the mode, and Home both moves and switches it off again.
  const std::vector<ScriptedBackend::Shown> expected = {
      {10, 20, true, false}, {10, 21, true, false}, {10, 22, true, false},
      {10, 21, true, false}, {10, 21, true, true},  {10, 20, true, false},
  };
  EXPECT_EQ(backend.shown, expected);
  EXPECT_FALSE(screen.cursorVisible());
  EXPECT_FALSE(screen.insertMode());
}

TEST(ReadEntryTest, EveryEntryStartsInOverwriteMode) {
  TextScreen screen;
  // One queue serves both entries: what follows the first Enter waits for the second call. Had
  // insert mode survived, the second result would be Xcd.
  screen.queueKeys("ab" + kInsKey + "\rcd" + kHomeKey + "X\r");
  EXPECT_EQ(screen.readEntry(), "ab");
  EXPECT_EQ(screen.readEntry(), "Xd");
}

TEST(ReadEntryTest, CtrlCShowsBreakAndInterrupts) {
  struct Case {
    const char* name;
    std::string keys;
    std::string row;
  };
  // *Break* overwrites seven cells from the cursor on. With the cursor on b it covers b to h, so i
  // and j remain.
  const std::vector<Case> cases = {
      {"at the end", "ab\x03", "ab*Break*"},
      {"inside", "abcdefghij" + kHomeKey + kRightKey + "\x03", "a*Break*ij"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextScreen screen;
    screen.moveCursor(2, 1);
    // The keys after Ctrl+C would complete an entry, so if it did not interrupt, readEntry would
    // return and ADD_FAILURE would report it.
    screen.queueKeys(c.keys + "more\r");
    try {
      screen.readEntry();
      ADD_FAILURE() << "no interrupt";
    } catch (const ProgramInterrupted& interrupted) {
      // The signal is checked as well as the type, hence the try block instead of EXPECT_THROW.
      EXPECT_EQ(interrupted.signal(), SIGINT);
    }
    EXPECT_EQ(screen.rowText(2), c.row + std::string(80 - c.row.size(), ' '));
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_FALSE(screen.cursorVisible());
  }
}

TEST(ReadEntryTest, RunningOutOfScriptedKeysHidesTheCursor) {
  TextScreen screen;
  screen.queueKeys("abc");
  EXPECT_THROW(screen.readEntry(), std::logic_error);
  // The cursor shown while waiting must be hidden again even when the entry is left by an
  // exception.
  EXPECT_FALSE(screen.cursorVisible());
}

}  // namespace
}  // namespace mervo
