// Editing the three text fields of the setup editor.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "config/setup_editor.h"
#include "testing/setup_editor_fixture.h"

namespace mervo {
namespace {

std::string padded(const std::string& text) {
  return text + std::string(42 - text.size(), ' ');
}

// The screen of the sample file as the editor starts (checked cell by cell
// by the form's tests).
TextScreen startScreen() {
  MemoryFileSystem fs;
  fs.addFile("setup.dat", crlfLines(kSampleLines));
  TextScreen screen;
  screen.queueKeys(kEscKey);
  runSetupEditor(screen, fs);
  return screen;
}

TEST_F(SetupEditorTest, AnEntryIsStoredTrimmedAsTypedAndShownAsStored) {
  struct Case {
    std::string name, keys;
    int row;
    std::string stored, shown;
  } cases[] = {
      {"path with blanks around it", kEnterKey + "  /srv/dos2/TORNADO  ", 2, "/srv/dos2/TORNADO",
       "/srv/dos2/TORNADO"},
      {"nothing typed keeps the path", kEnterKey, 2, "C:\\TORNADO\\Files", "C:\\TORNADO\\Files"},
      {"blanks only keep the path", kEnterKey + "     ", 2, "C:\\TORNADO\\Files", "C:\\TORNADO\\Files"},
      {"quoted blanks are removed too", kEnterKey + "\"  Q,R  \"", 2, "Q,R", "Q,R"},
      {"a level with a blank inside", kDownKey + kEnterKey + "AbC X", 3, "AbC X", "AbC X"},
      {"a kept level stays as stored", kDownKey + kDownKey + kEnterKey, 4, "AbC", "AbC"},
      {"bytes above 127 stay", kDownKey + kEnterKey + "\x8E\xC4Z", 3, "\x8E\xC4Z", "\x8E\xC4Z"},
  };
  const TextScreen start = startScreen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen = TextScreen();
    run(c.keys + kEnterKey + kF10Key);
    std::vector<std::string> lines = kSampleLines;
    lines[static_cast<std::size_t>(c.row - 2)] = c.stored;
    EXPECT_EQ(fs.contents("setup.dat"), crlfLines(lines));
    EXPECT_EQ(text(c.row, 35, 42), padded(c.shown));
    EXPECT_EQ(highlight(), std::to_string(c.row) + ":35-76");
    // Nothing else on the screen changed, apart from the path field that the
    // highlight left and the help line.
    for (int row = 3; row <= TextScreen::kRows; ++row) {
      if (row == c.row || row == 20) continue;
      EXPECT_EQ(screen.rowText(row), start.rowText(row)) << "row " << row;
    }
    fs.addFile("setup.dat", crlfLines(kSampleLines));
  }
}

// The path is a Linux path: in a UTF-8 locale a letter typed as its code
// page cell (the terminal gives the cell 0x84 for a typed a umlaut) is
// stored as UTF-8, and a stored path shows as the cells of its characters.
// The stored bytes change only when the path is typed anew.
TEST_F(SetupEditorTest, UnderUtf8ThePathIsStoredAsTheFileSystemNamesIt) {
  const auto utf8 = PathEncoding::Utf8;
  const auto bytes = PathEncoding::Bytes;
  // "/srv/tornädo" as cells (and old setup.dat bytes), and in UTF-8.
  const std::string cells = std::string("/srv/torn\x84") + "do";
  const std::string named = std::string("/srv/torn\xC3\xA4") + "do";
  struct Case {
    std::string name;
    PathEncoding encoding;
    int row;
    std::string before, keys, stored, shown;
  } cases[] = {
      {"an a umlaut typed", utf8, 2, "C:\\TORNADO", kEnterKey + cells, named, cells},
      {"o, u umlaut, sharp s and e acute typed", utf8, 2, "C:\\TORNADO", kEnterKey + "/\x94\x81\xE1\x82 x ",
       "/\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA9 x", "/\x94\x81\xE1\x82 x"},
      {"a UTF-8 path shown as stored", utf8, 2, named, "", named, cells},
      {"42 characters in 43 bytes fill the field", utf8, 2, std::string(41, '/') + "\xC3\xA4", "",
       std::string(41, '/') + "\xC3\xA4", std::string(41, '/') + "\x84"},
      {"a character without a glyph", utf8, 2, "/srv/\xE4\xB8\xAD/t", "", "/srv/\xE4\xB8\xAD/t", "/srv/?/t"},
      {"old code page bytes shown as ? and kept", utf8, 2, cells, "", cells, "/srv/torn?do"},
      {"old code page bytes kept by an empty entry", utf8, 2, cells, kEnterKey, cells, "/srv/torn?do"},
      {"old code page bytes typed anew", utf8, 2, cells, kEnterKey + cells, named, cells},
      {"an access level stays bytes", utf8, 3, named, kDownKey + kEnterKey + "\x8E!", "\x8E!", "\x8E!"},
      {"not UTF-8: the path stays bytes", bytes, 2, "C:\\TORNADO", kEnterKey + cells, cells, cells},
      {"not UTF-8: UTF-8 shown byte by byte", bytes, 2, named, "", named, named},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = kSampleLines;
    lines[0] = c.before;
    fs.addFile("setup.dat", crlfLines(lines));
    screen = TextScreen();
    pathEncoding = c.encoding;
    const bool edited = !c.keys.empty();
    run(c.keys + (edited ? kEnterKey : "") + kF10Key);
    lines[static_cast<std::size_t>(c.row - 2)] = c.stored;
    EXPECT_EQ(fs.contents("setup.dat"), crlfLines(lines));
    EXPECT_EQ(text(c.row, 35, 42), padded(c.shown));
    EXPECT_EQ(highlight(), std::to_string(c.row) + ":35-76");
  }
}

TEST_F(SetupEditorTest, AnEditedFieldShowsItsNewTextInMagentaWhenLeft) {
  run(kEnterKey + "  New\\PATH " + kEnterKey + kDownKey + kEscKey);
  EXPECT_EQ(text(2, 35, 42), padded("New\\PATH"));
  EXPECT_EQ(colours(2, 35, 42), std::string(42, '5'));
  EXPECT_EQ(highlight(), "3:35-76");
  EXPECT_EQ(fs.contents("setup.dat"), crlfLines(kSampleLines));
}

// Entries longer than the field, and entries the reader refuses and keeps
// in the field to be mended: the value is kept whole, the field shows its
// first 41 characters and the mark of a value cut, and every other cell of
// the screen is as it was before the entry.
TEST_F(SetupEditorTest, AnEntryLongerThanTheFieldLeavesTheFormWhole) {
  const std::string fifty = "C:\\" + std::string(47, 'X');
  const std::string long200 = std::string(200, 'Y');
  const std::string kDelKey("\0S", 2);
  struct Case {
    std::string name, typed, stored;
  } cases[] = {
      {"42 characters fill the field", std::string(42, 'B'), std::string(42, 'B')},
      {"43 characters", std::string(43, 'A'), std::string(43, 'A')},
      {"50 characters", fifty, fifty},
      {"200 characters", long200, long200},
      {"refused, then mended", "a,b" + kEnterKey + kDelKey, "ab"},
      {"refused three times, then erased", times(3, "x,y" + kEnterKey) + kEscKey + fifty, fifty},
  };
  const TextScreen start = startScreen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen = TextScreen();
    fs.addFile("setup.dat", crlfLines(kSampleLines));
    run(kEnterKey + c.typed + kEnterKey + kEscKey);
    const std::string shown = c.stored.size() > 42 ? c.stored.substr(0, 41) + "\xAF" : c.stored;
    EXPECT_EQ(text(2, 35, 42), padded(shown));
    EXPECT_EQ(highlight(), "2:35-76");
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      for (int column = 1; column <= TextScreen::kColumns; ++column) {
        if (row == 2 && column >= 35 && column <= 76) continue;
        ASSERT_EQ(screen.cell(row, column), start.cell(row, column)) << row << "," << column;
      }
    }
    // Moving away repaints exactly the 42 cells of the field, and a save
    // writes the value whole.
    screen = TextScreen();
    run(kEnterKey + c.typed + kEnterKey + kDownKey + kF10Key);
    EXPECT_EQ(colours(2, 34, 44), "3" + std::string(42, '5') + "3");
    EXPECT_EQ(text(2, 77, 4), " \xB3  ");
    std::vector<std::string> lines = kSampleLines;
    lines[0] = c.stored;
    EXPECT_EQ(fs.contents("setup.dat"), crlfLines(lines));
  }
}

// A path of 60 characters, from setup.dat or typed: the field shows its
// first 41 and the mark of a value cut, in every form (loaded, highlighted,
// left, edited), and F10 writes all 60 bytes.
TEST_F(SetupEditorTest, ASixtyCharacterPathIsShownCutAndMarkedAndSavedWhole) {
  const std::string sixty = "/srv/tornado/" + std::string(47, 'q');
  // The same in a UTF-8 file system: the a umlaut is two bytes on disk and
  // one cell (code page byte 0x84) on the screen.
  const std::string umlautStored =
      "/srv/torn\xC3\xA4"
      "do/" +
      std::string(47, 'q');
  const std::string umlautCells =
      "/srv/torn\x84"
      "do/" +
      std::string(47, 'q');
  struct Case {
    std::string name;
    PathEncoding encoding;
    bool inFile;
    std::string keys;  // F10 is added
    std::string colours;
  } cases[] = {
      {"from setup.dat, highlighted", PathEncoding::Bytes, true, "", std::string(42, '1')},
      {"from setup.dat, left and highlighted again", PathEncoding::Bytes, true, kDownKey + kUpKey,
       std::string(42, '1')},
      {"from setup.dat, left", PathEncoding::Bytes, true, kDownKey, std::string(42, '5')},
      {"from setup.dat, kept by an empty entry", PathEncoding::Bytes, true, kEnterKey + kEnterKey,
       std::string(42, '1')},
      {"typed", PathEncoding::Bytes, false, kEnterKey + sixty + kEnterKey, std::string(42, '1')},
      {"typed with blanks around it, then left", PathEncoding::Bytes, false,
       kEnterKey + "  " + sixty + "  " + kEnterKey + kDownKey, std::string(42, '5')},
      {"with an umlaut, from setup.dat, left", PathEncoding::Utf8, true, kDownKey, std::string(42, '5')},
      {"with an umlaut, typed", PathEncoding::Utf8, false, kEnterKey + umlautCells + kEnterKey,
       std::string(42, '1')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool utf8 = c.encoding == PathEncoding::Utf8;
    const std::string& stored = utf8 ? umlautStored : sixty;
    screen = TextScreen();
    pathEncoding = c.encoding;
    std::vector<std::string> lines = kSampleLines;
    if (c.inFile) lines[0] = stored;
    fs.addFile("setup.dat", crlfLines(lines));
    run(c.keys + kF10Key);
    const std::string shown = (utf8 ? umlautCells : sixty).substr(0, 41) + "\xAF";
    EXPECT_EQ(text(2, 33, 46), "\xB3 " + shown + " \xB3");
    EXPECT_EQ(colours(2, 35, 42), c.colours);
    lines[0] = stored;
    EXPECT_EQ(fs.contents("setup.dat"), crlfLines(lines));
  }
}

// Shows the screen as it stood before each key.
class RecordingBackend : public ScreenBackend {
 public:
  explicit RecordingBackend(std::vector<std::string> keys) : keys_(std::move(keys)) {}
  void show(const ScreenPicture& screen) override { shown.push_back(screen); }
  std::string waitKey(const ScreenPicture&) override {
    if (next_ == keys_.size()) throw std::logic_error("no keys left");
    return keys_[next_++];
  }
  void beep() override {}

  std::vector<ScreenPicture> shown;

 private:
  std::vector<std::string> keys_;
  std::size_t next_ = 0;
};

TEST_F(SetupEditorTest, TheEntryIsTypedIntoTheBlankedFieldInMagenta) {
  RecordingBackend backend({kEnterKey, "a", "B", kEnterKey, kEscKey});
  screen.setBackend(&backend);
  runSetupEditor(screen, fs);
  ASSERT_EQ(backend.shown.size(), 5u);
  const ScreenPicture& before = backend.shown[1];  // waiting for the first letter
  const ScreenPicture& typing = backend.shown[3];  // "aB" typed
  EXPECT_EQ(before.rowText(2).substr(34, 42), std::string(42, ' '));
  EXPECT_EQ(typing.rowText(2).substr(34, 42), padded("aB"));
  for (int column = 35; column <= 76; ++column) {
    EXPECT_EQ(before.cell(2, column).fg, 5) << column;
    EXPECT_EQ(before.cell(2, column).bg, 0) << column;
  }
  EXPECT_EQ(typing.cell(2, 36).fg, 5);
  EXPECT_EQ(typing.cell(2, 36).bg, 0);
  EXPECT_EQ(before.cursorRow(), 2);
  EXPECT_EQ(before.cursorColumn(), 35);
  EXPECT_TRUE(before.cursorVisible());
  EXPECT_EQ(typing.cursorColumn(), 37);
  // Back to browsing: the new value highlighted, the cursor hidden.
  EXPECT_EQ(backend.shown[4].rowText(2).substr(34, 42), padded("aB"));
  EXPECT_FALSE(backend.shown[4].cursorVisible());
  EXPECT_EQ(fs.contents("setup.dat"), crlfLines(kSampleLines));
}

// Typed past the end of the field, the path scrolls within its 42 cells:
// the frame and every other cell stay as they were at every key.
TEST_F(SetupEditorTest, TypingPastTheEndOfThePathFieldKeepsTheFrameWhole) {
  const std::string sixty = "/srv/tornado/" + std::string(47, 'q');
  std::vector<std::string> keys = {kEnterKey};
  for (char c : sixty) keys.emplace_back(1, c);
  keys.push_back(kEnterKey);
  keys.push_back(kF10Key);
  RecordingBackend backend(keys);
  screen.setBackend(&backend);
  runSetupEditor(screen, fs);
  ASSERT_EQ(backend.shown.size(), keys.size());
  const ScreenPicture& before = backend.shown[1];  // the field blanked for the entry
  for (std::size_t typed = 0; typed <= sixty.size(); ++typed) {
    SCOPED_TRACE("typed " + std::to_string(typed));
    const ScreenPicture& shot = backend.shown[1 + typed];
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      for (int column = 1; column <= TextScreen::kColumns; ++column) {
        if (row == 2 && column >= 35 && column <= 76) continue;
        ASSERT_EQ(shot.cell(row, column), before.cell(row, column)) << row << "," << column;
      }
    }
    std::string field = typed < 42 ? sixty.substr(0, typed) : "\xAE" + sixty.substr(typed - 40, 40);
    EXPECT_EQ(shot.rowText(2).substr(34, 42), padded(field));
    EXPECT_EQ(shot.cursorColumn(), 35 + static_cast<int>(std::min<std::size_t>(typed, 41)));
  }
  std::vector<std::string> lines = kSampleLines;
  lines[0] = sixty;
  EXPECT_EQ(fs.contents("setup.dat"), crlfLines(lines));
}

}  // namespace
}  // namespace mervo
