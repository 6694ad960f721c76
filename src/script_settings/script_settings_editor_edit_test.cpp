// Changing settings in the script settings editor, keeping or dropping the
// changes, and what reaches the files.

#include <gtest/gtest.h>

#include <algorithm>

#include "base/run_error.h"
#include "script_settings/script_editor_screen.h"
#include "script_settings/script_settings_editor.h"
#include "testing/pc_keys.h"
#include "testing/script_editor_fixture.h"

namespace mervo::testing {
namespace {

using namespace std::string_literals;

// topdlf.dat as saved with setting `number` changed to `value`.
std::string topdlfWith(int number, const std::string& value) {
  // The twelve start values of list 3, which has Data2 and so a line for each setting.
  std::array<std::string, 12> lines = {"1",  "DLF", "30", "31", "32", "33",
                                       "34", "35",  "36", "37", "38", "39"};
  lines[number - 1] = value;
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Where `after` first differs from `before`, outside the setting cell on
// row `cellRow`; "" when nowhere.
std::string firstChangedCell(const ScreenPicture& before, const ScreenPicture& after, int cellRow) {
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      // The edited cell, columns 61 to 69, is meant to change. Column 70, the box side, is still
      // compared.
      if (row == cellRow && column >= 61 && column <= 69) continue;
      if (!(after.cell(row, column) == before.cell(row, column))) {
        return "row " + std::to_string(row) + ", column " + std::to_string(column);
      }
    }
  }
  // Callers compare with "", so a failing test prints the position of the first difference.
  return "";
}

// Compares all seven files byte for byte, so a change that leaks into another list's file fails as
// well. Lists count from 1 here as on the screen, the array from 0.
void expectSaved(const MemoryFileSystem& fs, const std::array<std::string, kScriptListCount>& expected) {
  for (int list = 1; list <= kScriptListCount; ++list) {
    SCOPED_TRACE(fileName(list));
    EXPECT_EQ(fs.contents(fileName(list)), expected[list - 1]);
  }
  // A save must also leave no output open behind it.
  EXPECT_EQ(fs.openOutputs(), 0);
}

// Every start file saved unchanged: the save ends each last line.
std::array<std::string, kScriptListCount> savedUnchanged() {
  std::array<std::string, kScriptListCount> files = kStartFiles;
  for (auto& file : files) file += "\r\n";
  return files;
}

TEST_F(ScriptEditorTest, F10KeepsAListsChangesEscDropsThemAndOnlyTheListPaneSaves) {
  // Enter opens the settings pane of list 1, Down goes to setting 2, the second Enter starts the
  // entry and "\r" ends it. A later visit needs just two Enters to reach the same entry, because
  // the pane comes back on the setting it was left at.
  const std::string editName = kEnter + kDown + kEnter + "NEW\r";
  // Ten lines, since list 1 has no Data2 and its settings 7 and 8 are not written.
  const std::string callersNew = "1\r\nNEW\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n17\r\n";
  struct Case {
    // Every case ends with list 1 on the screen, so shownName can be read from the same cell; the
    // case that edits list 3 goes back with two Ups. In the list pane D is expected to save as F10
    // does, and in the settings pane to keep the changes.
    const char* name;
    std::string keys;
    std::string shownName;  // setting 2 of list 1 at the end
    bool saved;
    std::string callers;      // topcall.dat when saved
    std::string downloaders;  // topdlf.dat when saved
  } cases[] = {
      {"no change, F10 saves all seven", kF10, " CALLERS ", true, savedUnchanged()[0], savedUnchanged()[2]},
      {"no change, D saves all seven", "D", " CALLERS ", true, savedUnchanged()[0], savedUnchanged()[2]},
      {"Esc drops the change", editName + kEsc + kF10, " CALLERS ", true, savedUnchanged()[0],
       savedUnchanged()[2]},
      {"F10 keeps the change", editName + kF10 + kF10, " NEW     ", true, callersNew, savedUnchanged()[2]},
      {"D keeps the change", editName + "D" + "D", " NEW     ", true, callersNew, savedUnchanged()[2]},
      {"kept, then Esc in the list pane writes nothing", editName + kF10 + kEsc, " NEW     ", false, "", ""},
      {"Esc drops only the changes of its own visit",
       editName + kF10 + kEnter + kEnter + "OTHER\r" + kEsc + kF10, " NEW     ", true, callersNew,
       savedUnchanged()[2]},
      {"changes of two lists are kept",
       editName + kF10 + kDown + kDown + kEnter + kEnter + "X\r" + kF10 + kUp + kUp + kF10, " NEW     ", true,
       callersNew, topdlfWith(2, "X")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Repeated for each case, so that no case starts from the files or screen of the one before
    // it.
    SetUp();
    run(c.keys);
    EXPECT_EQ(settingCell(screen, 2), c.shownName);
    // Setting 2 sits on row 3. With the list pane in charge its value must be back in normal
    // colours, not highlighted.
    expectColors(screen, 3, 62, 69, 9, 0);
    if (c.saved) {
      std::array<std::string, kScriptListCount> expected = savedUnchanged();
      // Only lists 1 and 3 are ever edited in these cases; the other five must come out as they
      // were.
      expected[0] = c.callers;
      expected[2] = c.downloaders;
      expectSaved(fs, expected);
    } else {
      expectFilesUnchanged();
    }
  }
}

// Setting `setting` of topdlf gets the entry `typed` (Enter included).
TEST_F(ScriptEditorTest, TextEntriesAreTrimmedAndEmptyOnesKeepTheValue) {
  struct Case {
    const char* name;
    int setting;
    std::string typed;
    std::string stored;
    std::string cell;
  } cases[] = {
      {"plain", 2, "ab\r", "ab", " ab      "},
      {"blanks around", 2, "  ab  \r", "ab", " ab      "},
      {"twelve characters, refused, then cut at the cursor", 2, "ABCDEFGHIJKL\r" + kCtrlEndKey + "\r",
       "ABCDEFGH", " ABCDEFGH"},
      {"eight characters between blanks", 2, "  12345678  \r", "12345678", " 12345678"},
      {"empty", 2, "\r", "DLF", " DLF     "},
      {"blanks only", 2, "    \r", "DLF", " DLF     "},
      {"empty quotes", 2, "\"\"\r", "DLF", " DLF     "},
      {"blanks inside quotes", 2, "\"  x y  \"\r", "x y", " x y     "},
      {"long enough to scroll the field, refused, then cut", 2,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234\r" + kCtrlEndKey + "\r", "ABCDEFGH", " ABCDEFGH"},
      {"refused, then mended: the cursor waits on the comma", 2, "a,b\r" + kDelKey + "\r", "ab", " ab      "},
      {"refused, then typed over from the comma", 2, "a,b\rok\r", "aok", " aok     "},
      {"setting 7 of a list with Data2", 7, "99\r", "99", " 99      "},
      {"refused six times, then erased", 12, repeat(",\r", 6) + kEsc + "z\r", "z", " z       "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const std::string toSetting = kDown + kDown + kEnter + repeat(kDown, c.setting - 1);
    run(toSetting + kEnter + c.typed + kF10 + kF10);
    const ScreenPicture& before = after(toSetting);
    const ScreenPicture& edited = after(toSetting + kEnter + c.typed);
    EXPECT_EQ(settingCell(edited, c.setting), c.cell);
    expectColors(edited, c.setting + 1, 61, 69, 1, 3);
    // Nothing else of the screen changed: not the box side at column 70,
    // nor any row around the field.
    EXPECT_EQ(firstChangedCell(before, edited, c.setting + 1), "");
    std::array<std::string, kScriptListCount> expected = savedUnchanged();
    expected[2] = topdlfWith(c.setting, c.stored);
    expectSaved(fs, expected);
  }
}

// A value is never cut to its 8 characters: an entry longer than that,
// its blanks at either end not counted, beeps and stays in the field with
// the cursor on the first character that does not fit, the 9th, until it
// is mended. Nothing typed is stored unless it was accepted whole.
TEST_F(ScriptEditorTest, AnEntryLongerThanItsSettingIsRefusedNotCut) {
  struct Case {
    const char* name;
    std::string typed;  // Enter follows
    int refusedAt;      // the index of the character under the cursor then; -1 when accepted
    std::string mend;   // the keys that mend it, Enter added
    std::string stored;
  } cases[] = {
      {"exactly eight", "ABCDEFGH", -1, "", "ABCDEFGH"},
      {"eight and blanks behind", "ABCDEFGH   ", -1, "", "ABCDEFGH"},
      {"eight behind blanks", "   ABCDEFGH", -1, "", "ABCDEFGH"},
      {"nine", "ABCDEFGHI", 8, kDelKey, "ABCDEFGH"},
      {"nine behind blanks", "  ABCDEFGHI", 10, kDelKey, "ABCDEFGH"},
      {"nine in quotes, blanks around", "\" ABCDEFGHI \"", 10, kDelKey, "ABCDEFGH"},
      {"the longest entry", "ABCDEFGHI" + std::string(246, 'x'), 8, kCtrlEndKey, "ABCDEFGH"},
      {"a path in place of a name", "MERVO\\WEEK\\TOPCALL", 8, kEsc + "TOPCALLW", "TOPCALLW"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const std::string toSetting = kEnter + kDown + kEnter;
    const std::string typed = toSetting + c.typed + kEnter;
    const bool refused = c.refusedAt >= 0;
    run(typed + (refused ? c.mend + kEnter : "") + kF10 + kF10);
    const ScreenPicture& shot = after(typed);
    if (refused) {
      // Still typing: the next keys go to the entry, in overwrite mode.
      EXPECT_EQ(shot.cursorRow(), 3);
      EXPECT_TRUE(shot.cursorVisible());
      EXPECT_FALSE(shot.insertMode());
      EXPECT_EQ(script->beeps, 1);
      ASSERT_GE(shot.cursorColumn(), 62);
      ASSERT_LE(shot.cursorColumn(), 69);
      EXPECT_EQ(shot.cell(3, shot.cursorColumn()).ch, static_cast<std::uint8_t>(c.typed[c.refusedAt]));
    } else {
      EXPECT_EQ(script->beeps, 0);
    }
    std::string cell = " " + c.stored;
    cell.resize(9, ' ');
    EXPECT_EQ(settingCell(screen, 2), cell);
    std::array<std::string, kScriptListCount> expected = savedUnchanged();
    expected[0] = "1\r\n" + c.stored + "\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n17\r\n";
    expectSaved(fs, expected);
  }
}

// The first file line must be exactly "1" to count as yes. List 6 starts with something else, so
// its first toggle gives "1" rather than "0", and the second gives "0".
TEST_F(ScriptEditorTest, EnterOnUseDefaultsTogglesBetweenOneAndZero) {
  struct Case {
    const char* name;
    int list;
    int toggles;
    std::string cell;
    std::string firstLine;
  } cases[] = {
      {"1 becomes 0", 1, 1, " N       ", "0"},
      {"and back to 1", 1, 2, " Y       ", "1"},
      {"anything else becomes 1", 6, 1, " Y       ", "1"},
      {"then 0", 6, 2, " N       ", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The first Enter after the Downs opens the pane on setting 1; each further one toggles it.
    const std::string keys = repeat(kDown, c.list - 1) + kEnter + repeat(kEnter, c.toggles);
    run(keys + kF10 + kF10);
    EXPECT_EQ(settingCell(after(keys), 1), c.cell);
    expectColors(after(keys), 2, 61, 69, 1, 3);
    std::array<std::string, kScriptListCount> expected = savedUnchanged();
    // Swaps the first character only, which works because the first line of the start files used
    // here is one character long.
    expected[c.list - 1] = c.firstLine + expected[c.list - 1].substr(1);
    expectSaved(fs, expected);
  }
}

// Lists 1, 2 and 7 have no Data2, so their settings 7 and 8 show "---" and Enter on them must do
// nothing.
TEST_F(ScriptEditorTest, SettingsWithoutALineCannotBeChanged) {
  for (int list : {1, 2, 7}) {
    SCOPED_TRACE("list " + std::to_string(list));
    SetUp();
    // Were an entry taken on setting 7, it would swallow the Down and the
    // Enter, and the pane would still be on setting 7.
    const std::string keys = repeat(kDown, list - 1) + kEnter + repeat(kDown, 6) + kEnter + kDown + kEnter;
    run(keys + kF10 + kF10);
    const ScreenPicture& shot = after(keys);
    EXPECT_EQ(settingCell(shot, 7), " ---     ");
    EXPECT_EQ(settingCell(shot, 8), " ---     ");
    // Setting 8 on row 9 carries the highlight, which proves that the last Down was taken as a
    // move and not as typed text.
    expectColors(shot, 9, 61, 69, 1, 3);
    // Setting 7 on row 8 got its normal colours back when the highlight moved on.
    expectColors(shot, 8, 61, 69, 9, 0);
    EXPECT_EQ(cells(shot, 20, 5, 77), laid({{1, "<unchangable>"}}).substr(0, 73));
    // Enter on a locked setting is passed over silently; the help line alone tells the user.
    EXPECT_EQ(script->beeps, 0);
    // The "---" shown for settings 7 and 8 must not turn into lines of the saved files.
    expectSaved(fs, savedUnchanged());
  }
}

// topulf.dat names a file of ten characters: the column shows seven of
// them and the mark of a value cut, the box stays whole, and the value is
// kept whole.
TEST_F(ScriptEditorTest, AValueLongerThanTheFieldIsShownCutAndKeptWhole) {
  // Three Downs lead to list 4, whose setting 2 is the long name.
  const std::string toList = repeat(kDown, 3);
  const std::string toSetting = toList + kEnter + kDown;
  const std::string keptEmpty = toSetting + kEnter + "\r";
  run(keptEmpty + kF10 + kF10);
  // The same cell in four states: painted by the list pane, highlighted, rewritten after an empty
  // entry, and after leaving the pane and saving.
  for (const ScreenPicture* shot : std::initializer_list<const ScreenPicture*>{
           &after(toList), &after(toSetting), &after(keptEmpty), &screen}) {
    // Seven characters and the mark fill the eight value cells; with the leading blank that makes
    // nine.
    EXPECT_EQ(settingCell(*shot, 2), " UPLOADE\xAF");
    // Column 70 must hold the box side and the columns after it stay blank, so a value running
    // past its field is caught.
    EXPECT_EQ(cells(*shot, 3, 70, 80), laid({{1, kV}}).substr(0, 11));
    expectColors(*shot, 3, 70, 70, 3, 0);
  }
  // The highlight takes all nine cells while the pane is open and is gone from all nine after
  // leaving it.
  expectColors(after(toSetting), 3, 61, 69, 1, 3);
  expectColors(screen, 3, 61, 69, 9, 0);
  // What is saved comes from the table, not from the screen, so the cut mark never gets into the
  // file.
  expectSaved(fs, savedUnchanged());
}

// topcall.dat names a file of twelve characters: every form of the
// settings column shows its first seven and the mark of a value cut, a
// highlight and its undoing keep the mark, and the file keeps all twelve.
TEST_F(ScriptEditorTest, ATwelveCharacterValueIsMarkedCutInEveryFormAndSavedWhole) {
  const std::string twelve = "TOP10CALLERS";
  // Replaces the start file before the run. Its last line has no line end, which the save is
  // expected to add.
  fs.addFile("topcall.dat", "1\r\n" + twelve + "\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n17");
  const std::string shown = " TOP10CA\xAF";
  // Down and Up return to list 1, so its values are painted by the form used after a move instead
  // of the first one.
  const std::string moved = kDown + kUp;
  // Each key string extends the one before it, so a single run passes through every state and
  // after() picks the picture for each.
  const std::string highlighted = moved + kEnter + kDown;
  const std::string leftCell = highlighted + kDown;
  const std::string keptEmpty = leftCell + kUp + kEnter + "\r";
  const std::string dropped = keptEmpty + kEsc;
  // Opens the pane again, still on setting 2, enters blanks only and keeps the working copy with
  // F10, so the long value also passes through the copy into the table.
  const std::string kept = dropped + kEnter + kEnter + "  \r" + kF10;
  run(kept + kF10);
  struct Form {
    const char* name;
    std::string keys;
    ScreenColors colors;
  } forms[] = {
      {"list-pane form at the start", "", kValueColors},
      {"list-pane form after moving", moved, kValueColors},
      {"highlighted", highlighted, kHighlightColors},
      {"highlight taken off", leftCell, kValueColors},
      {"an empty entry keeps it", keptEmpty, kHighlightColors},
      {"return form after Esc", dropped, kValueColors},
      {"return form after F10", kept, kValueColors},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    const ScreenPicture& shot = after(form.keys);
    EXPECT_EQ(settingCell(shot, 2), shown);
    // Checked from column 62 because the first painting does not write column 61.
    expectColors(shot, 3, 62, 69, form.colors.fg, form.colors.bg);
    EXPECT_EQ(cells(shot, 3, 70, 70), kV);
    expectColors(shot, 3, 70, 70, 3, 0);
  }
  std::array<std::string, kScriptListCount> expected = savedUnchanged();
  // All twelve characters are back in the file, although every form showed only "TOP10CA" and the
  // mark.
  expected[0] = "1\r\n" + twelve + "\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n17\r\n";
  expectSaved(fs, expected);
}

// Typed past the end of the value field, the entry scrolls within its
// eight cells; no other cell of the screen changes at any key. Too long to
// be taken, it is cut at the cursor by hand.
TEST_F(ScriptEditorTest, TypingPastTheEndOfTheFieldKeepsTheFrameWhole) {
  const std::string toSetting = kEnter + kDown + kEnter;
  const std::string typed = "ABCDEFGHIJKL";
  const std::string mended = toSetting + typed + "\r" + kCtrlEndKey + "\r";
  run(mended + kF10 + kF10);
  const ScreenPicture& before = after(toSetting);
  for (std::size_t count = 0; count <= typed.size(); ++count) {
    SCOPED_TRACE("typed " + std::to_string(count));
    const ScreenPicture& shot = after(toSetting + typed.substr(0, count));
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      for (int column = 1; column <= TextScreen::kColumns; ++column) {
        if (row == 3 && column >= 62 && column <= 69) continue;
        ASSERT_EQ(shot.cell(row, column), before.cell(row, column)) << row << "," << column;
      }
    }
    std::string field = count < 8 ? typed.substr(0, count) : "\xAE" + typed.substr(count - 6, 6);
    field.resize(8, ' ');
    EXPECT_EQ(cells(shot, 3, 62, 69), field);
    EXPECT_EQ(shot.cursorRow(), 3);
    EXPECT_EQ(shot.cursorColumn(), 62 + static_cast<int>(std::min<std::size_t>(count, 7)));
  }
  EXPECT_EQ(settingCell(after(mended), 2), " ABCDEFGH");
  std::array<std::string, kScriptListCount> expected = savedUnchanged();
  expected[0] = "1\r\nABCDEFGH\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n17\r\n";
  expectSaved(fs, expected);
}

// Ctrl+C in the middle of an entry must pass through both key loops as an exception, with neither
// the half-typed text nor the table saved.
TEST_F(ScriptEditorTest, CtrlCInAnEntryEndsAtOnceWithoutWriting) {
  EXPECT_THROW(run(kEnter + kDown + kEnter + "ab\x03"), ProgramInterrupted);
  expectFilesUnchanged();
  EXPECT_EQ(fs.openOutputs(), 0);
}

}  // namespace
}  // namespace mervo::testing
