#include "script_settings/script_settings_editor.h"

#include <gtest/gtest.h>

#include "base/run_error.h"
#include "testing/run_error_checks.h"
#include "testing/script_editor_fixture.h"

namespace mervo::testing {
namespace {

using namespace std::string_literals;

// Checks the whole first picture, first the text of each row and then samples of the colours. The
// other tests look only at the cells that their keys change.
TEST_F(ScriptEditorTest, DrawsTheFrameWithListOneChosen) {
  // A single Esc leaves from the list pane, and the picture stays on the screen to be compared.
  run(kEsc);
  // Each pair is a start column and the text put there, and laid({}) is a blank row. The bytes in
  // hex are box corners and joints of the DOS code page. In the top row the corner is at 37, 22
  // dashes fill 38 to 59, the joint is at 60, nine dashes fill 61 to 69 and the last corner is at
  // 70.
  const std::string rows[TextScreen::kRows] = {
      laid({{37, "\xDA" + dashes(22) + "\xC2" + dashes(9) + "\xBF"}}),
      laid({{37, kV}, {39, "Use Defaults"}, {60, kV}, {62, "Y"}, {70, kV}}),
      laid({{11, "\xDA" + dashes(18) + "\xBF"},
            {37, kV},
            {39, "File To Show"},
            {60, kV},
            {62, "CALLERS"},
            {70, kV}}),
      laid({{11, kV},
            {12, " Callers          "},
            {30, kV},
            {37, kV},
            {39, "Top User's Y"},
            {60, kV},
            {62, "10"},
            {70, kV}}),
      laid({{11, kV},
            {13, "CPS             "},
            {30, kV},
            {37, kV},
            {39, "Top User's X"},
            {60, kV},
            {62, "11"},
            {70, kV}}),
      laid({{11, kV},
            {13, "File DownLoaders"},
            {30, kV},
            {37, kV},
            {39, "Top Data1 Y"},
            {60, kV},
            {62, "12"},
            {70, kV}}),
      laid({{11, kV},
            {13, "File UpLoaders  "},
            {30, kV},
            {37, kV},
            {39, "Top Data1 X"},
            {60, kV},
            {62, "13"},
            {70, kV}}),
      laid({{11, kV},
            {13, "Kb DownLoaders  "},
            {30, kV},
            {37, kV},
            {39, "Top Data2 Y"},
            {60, kV},
            {62, "---"},
            {70, kV}}),
      laid({{11, kV},
            {13, "Kb UpLoaders    "},
            {30, kV},
            {37, kV},
            {39, "Top Data2 X"},
            {60, kV},
            {62, "---"},
            {70, kV}}),
      laid({{11, kV},
            {13, "Posters         "},
            {30, kV},
            {37, kV},
            {39, "Top User's ForeColor"},
            {60, kV},
            {62, "14"},
            {70, kV}}),
      laid({{11, "\xC0" + dashes(18) + "\xD9"},
            {37, kV},
            {39, "Top User's BackColor"},
            {60, kV},
            {62, "15"},
            {70, kV}}),
      laid({{37, kV}, {39, "User's ForeColor"}, {60, kV}, {62, "16"}, {70, kV}}),
      laid({{37, kV}, {39, "User's BackColor"}, {60, kV}, {62, "17"}, {70, kV}}),
      laid({{37, "\xC0" + dashes(22) + "\xC1" + dashes(9) + "\xD9"}}),
      laid({}),
      laid({}),
      laid({}),
      laid({}),
      laid({{3, "\xDA" + dashes(74) + "\xBF"}}),
      laid({{3, kV}, {5, "Setup `Top 10 Callers` Script"}, {78, kV}}),
      laid({{3, "\xC0" + dashes(74) + "\xD9"}}),
      laid({}),
      laid({}),
      laid({}),
      laid({{5, "[F10] - Save & Exit * [ESC] - Exit * [ENTER] - Change * [ARROWS] - Move"}}),
  };
  // Screen rows start at 1 and the array at 0, hence row - 1.
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(screen.rowText(row), rows[row - 1]);
  }

  // Key legend: brackets and words light blue, key names brown, stars green.
  expectColors(screen, 25, 5, 5, 9, 0);
  // The arguments are row, first column, last column, foreground and background. The legend starts
  // at column 5, so `[` is at 5, F10 at 6 to 8, `]` at 9 and the first star at 25.
  expectColors(screen, 25, 6, 8, 6, 0);
  expectColors(screen, 25, 9, 24, 9, 0);
  expectColors(screen, 25, 25, 25, 10, 0);
  expectColors(screen, 25, 28, 30, 6, 0);
  expectColors(screen, 25, 40, 40, 10, 0);
  expectColors(screen, 25, 43, 47, 6, 0);
  expectColors(screen, 25, 59, 59, 10, 0);
  expectColors(screen, 25, 62, 67, 6, 0);
  expectColors(screen, 25, 68, 75, 9, 0);
  // Boxes cyan.
  expectColors(screen, 19, 3, 78, 3, 0);
  // Only the two edges of row 20 belong to the box. The text between them has its own colour and
  // is checked below.
  expectColors(screen, 20, 3, 3, 3, 0);
  expectColors(screen, 20, 78, 78, 3, 0);
  expectColors(screen, 3, 11, 30, 3, 0);
  expectColors(screen, 5, 11, 11, 3, 0);
  expectColors(screen, 5, 30, 30, 3, 0);
  expectColors(screen, 1, 37, 70, 3, 0);
  expectColors(screen, 9, 60, 60, 3, 0);
  expectColors(screen, 13, 70, 70, 3, 0);
  // List 1 highlighted, the other names light blue.
  expectColors(screen, 4, 12, 29, 1, 3);
  // The highlight covers columns 12 to 29, one blank more on each side than the 16 columns of a
  // name that is not chosen.
  expectColors(screen, 5, 13, 28, 9, 0);
  expectColors(screen, 10, 13, 28, 9, 0);
  // Labels light cyan with the words in white.
  expectColors(screen, 2, 39, 50, 11, 0);
  expectColors(screen, 4, 39, 42, 11, 0);
  // `Top User's Y` starts at column 39, so `Top ` takes 39 to 42, `User's` 43 to 48 and ` Y` 49 to
  // 50. A label without `Top`, as on row 12, has its white word at 39 already.
  expectColors(screen, 4, 43, 48, 15, 0);
  expectColors(screen, 4, 49, 50, 11, 0);
  expectColors(screen, 6, 43, 47, 15, 0);
  expectColors(screen, 9, 43, 47, 15, 0);
  expectColors(screen, 12, 39, 44, 15, 0);
  expectColors(screen, 12, 45, 54, 11, 0);
  // Help line brown; Y green; values light blue.
  expectColors(screen, 20, 5, 77, 6, 0);
  // Setting 1 is a single letter with a colour of its own, so only column 62 is checked.
  expectColors(screen, 2, 62, 62, 2, 0);
  expectColors(screen, 3, 62, 69, 9, 0);
  expectColors(screen, 13, 62, 69, 9, 0);

  // Drawing and leaving with Esc must not write to any file or leave an output open.
  expectFilesUnchanged();
  EXPECT_EQ(fs.openOutputs(), 0);
}

TEST_F(ScriptEditorTest, LoadFailureEndsBeforeAnythingIsDrawn) {
  struct Case {
    const char* name;
    int list;
    bool missing;
    int error;
  } cases[] = {
      {"missing topulkb.dat", 6, true, kFileNotFound},
      {"topdlf.dat with ten lines", 3, false, kInputPastEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    for (int list = 1; list <= kScriptListCount; ++list) {
      if (list != c.list) files.addFile(fileName(list), kStartFiles[list - 1]);
    }
    if (!c.missing) files.addFile(fileName(c.list), kStartFiles[0]);
    KeyScript keys(kEsc);
    TextScreen fresh(&keys);
    EXPECT_EQ(errorOf([&] { runScriptSettingsEditor(fresh, files); }), c.error);
    for (int row = 1; row <= TextScreen::kRows; ++row) EXPECT_EQ(fresh.rowText(row), laid({}));
    EXPECT_TRUE(keys.shots.empty());
    EXPECT_EQ(files.openOutputs(), 0);
  }
}

// After the keys, list `list` is the current one: highlighted, titled, its
// values in the settings column.
TEST_F(ScriptEditorTest, UpAndDownInTheListPaneWrapAround) {
  // The cases start on list 1. Seven Downs step through 2 to 7 and wrap to 1, and `PPPH` goes 2,
  // 3, 4 and back to 3. The s suffix keeps the NUL that begins a two-byte key such as `\0K`;
  // without it the string would end there.
  struct Case {
    const char* name;
    std::string keys;
    int list;
    std::string listName;
    std::string title;
    std::string fileToShow;  // the cell of setting 2
    std::string useDefaults;
  } cases[] = {
      {"down", kDown, 2, "CPS             ", "Setup `Top 10 CPS` Script", " CPS     ", "N"},
      {"up from the first", kUp, 7, "Posters         ", "Setup `Top 10 Posters` Script", " POSTERS ", "Y"},
      {"down to the last", repeat(kDown, 6), 7, "Posters         ", "Setup `Top 10 Posters` Script",
       " POSTERS ", "Y"},
      {"down from the last", repeat(kDown, 7), 1, "Callers         ", "Setup `Top 10 Callers` Script",
       " CALLERS ", "Y"},
      {"up and down", kUp + kDown, 1, "Callers         ", "Setup `Top 10 Callers` Script", " CALLERS ", "Y"},
      {"P and H act as Down and Up", "PPPH", 3, "File DownLoaders", "Setup `Top 10 File DownLoaders` Script",
       " DLF     ", "Y"},
      {"other keys do nothing", "x\0K"s + "\t" + "\0M"s, 1, "Callers         ",
       "Setup `Top 10 Callers` Script", " CALLERS ", "Y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework calls SetUp once for a test, so it is called again here to give each case a
    // fresh start.
    SetUp();
    run(c.keys + kEsc);
    for (int list = 1; list <= kScriptListCount; ++list) {
      SCOPED_TRACE("list row " + std::to_string(list));
      // Every list row is checked, not just the chosen one, so a highlight left behind on the row
      // before would show.
      if (list == c.list) {
        expectColors(screen, list + 3, 12, 29, 1, 3);
      } else {
        expectColors(screen, list + 3, 13, 28, 9, 0);
      }
    }
    // Columns 11 to 30 are frame, blank, 16 characters of name, blank, frame: 20 in all. That is
    // why the names in the cases are padded.
    EXPECT_EQ(cells(screen, c.list + 3, 11, 30), kV + " " + c.listName + " " + kV);
    // The text area of row 20 is columns 5 to 77, which is 73 cells. Cutting the laid row to 73
    // also compares the blanks after the title, so the end of a longer title before it would be
    // noticed.
    EXPECT_EQ(cells(screen, 20, 5, 77), laid({{1, c.title}}).substr(0, 73));
    EXPECT_EQ(cells(screen, 2, 62, 62), c.useDefaults);
    // Y is green (2) and N is red (4).
    expectColors(screen, 2, 62, 62, c.useDefaults == "Y" ? 2 : 4, 0);
    EXPECT_EQ(settingCell(screen, 2), c.fileToShow);
    // The whole cell from column 61 is checked here, because a change of list repaints it.
    expectColors(screen, 3, 61, 69, 9, 0);
    expectFilesUnchanged();
  }
}

TEST_F(ScriptEditorTest, UpAndDownInTheSettingsPaneWrapAroundAndShowTheHelp) {
  // The pane opens on setting 1. Seven Downs reach setting 8, eleven reach 12 and twelve wrap to
  // 1. A setting that has no line in the file is still a stop on the way, with its own help text.
  struct Case {
    const char* name;
    std::string keys;  // after the Enter that opens the pane
    int setting;
    std::string cell;
    std::string help;
  } cases[] = {
      {"entering", "", 1, " Y       ", "Would You Like To Use Default Interface in `Top 10 Callers`?"},
      {"up from the first", kUp, 12, " 17      ",
       "Back Color of The Ordinary Caller (not 1st) and The Number of His Calls"},
      {"down to the last", repeat(kDown, 11), 12, " 17      ",
       "Back Color of The Ordinary Caller (not 1st) and The Number of His Calls"},
      {"down from the last", repeat(kDown, 12), 1, " Y       ",
       "Would You Like To Use Default Interface in `Top 10 Callers`?"},
      {"P acts as Down", "P", 2, " CALLERS ", "Name of The `Top 10 Callers` File (w/o extension!)"},
      {"H acts as Up", "H", 12, " 17      ",
       "Back Color of The Ordinary Caller (not 1st) and The Number of His Calls"},
      {"stops on a setting without a line", repeat(kDown, 7), 8, " ---     ", "<unchangable>"},
      {"other keys do nothing", "x\t\0K"s, 1, " Y       ",
       "Would You Like To Use Default Interface in `Top 10 Callers`?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first Esc goes back to the list pane and the second ends the editor.
    run(kEnter + c.keys + kEsc + kEsc);
    // The picture is taken before those two Escs, since leaving the pane removes the highlight and
    // the help text.
    const ScreenPicture& shot = after(kEnter + c.keys);
    for (int s = 1; s <= kScriptSettingCount; ++s) {
      SCOPED_TRACE("setting " + std::to_string(s));
      if (s == c.setting) {
        expectColors(shot, s + 1, 61, 69, 1, 3);
      } else {
        // Only the background is checked for the other settings, because their foreground depends
        // on what the cell holds.
        EXPECT_EQ(shot.cell(s + 1, 62).bg, 0);
      }
    }
    EXPECT_EQ(settingCell(shot, c.setting), c.cell);
    EXPECT_EQ(cells(shot, 20, 5, 77), laid({{1, c.help}}).substr(0, 73));
    expectColors(shot, 20, 5, 77, 6, 0);
    // The list stays marked while its settings have the keys.
    expectColors(shot, 4, 12, 29, 1, 3);
  }
}

// Moving off a setting has to undo its highlight with the right colour: green for a cell that
// begins with Y, red for N and light blue for anything else, dashes included.
TEST_F(ScriptEditorTest, LeavingASettingColoursItByHowItsCellBegins) {
  struct Case {
    const char* name;
    std::string keys;
    // The keys end one setting further on: seven Downs from setting 1 stop at 8, so 7 is the one
    // just left. The case with N goes to list 2 first, whose setting 1 is N.
    int setting;  // the one just left
    std::string cell;
    int fg;
  } cases[] = {
      {"yes", kEnter + kDown, 1, " Y       ", 2},
      {"no", kDown + kEnter + kDown, 1, " N       ", 4},
      {"text", kEnter + kDown + kDown, 2, " CALLERS ", 9},
      {"dashes", kEnter + repeat(kDown, 7), 7, " ---     ", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run(c.keys + kEsc + kEsc);
    const ScreenPicture& shot = after(c.keys);
    EXPECT_EQ(settingCell(shot, c.setting), c.cell);
    expectColors(shot, c.setting + 1, 61, 69, c.fg, 0);
  }
}

// Esc in the settings pane repaints all twelve cells and puts the title back on row 20 in place of
// the help text.
TEST_F(ScriptEditorTest, LeavingTheSettingsPaneRepaintsTheColumnFromColumn61) {
  struct Case {
    const char* name;
    // These keys end with the Esc that leaves the pane. The one added by run then ends the editor
    // from the list pane.
    std::string keys;
    int list;
    std::string title;
    std::array<std::string, kScriptSettingCount> cells;
  } cases[] = {
      {"callers",
       kEnter + kDown + kEsc,
       1,
       "Setup `Top 10 Callers` Script",
       {" Y       ", " CALLERS ", " 10      ", " 11      ", " 12      ", " 13      ", " ---     ",
        " ---     ", " 14      ", " 15      ", " 16      ", " 17      "}},
      {"cps",
       kDown + kEnter + kEsc,
       2,
       "Setup `Top 10 CPS` Script",
       {" N       ", " CPS     ", " 20      ", " 21      ", " 22      ", " 23      ", " ---     ",
        " ---     ", " 24      ", " 25      ", " 26      ", " 27      "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run(c.keys + kEsc);
    for (int s = 1; s <= kScriptSettingCount; ++s) {
      SCOPED_TRACE("setting " + std::to_string(s));
      EXPECT_EQ(settingCell(screen, s), c.cells[s - 1]);
      // Settings 2 to 12 are light blue whatever they hold. Only setting 1 is coloured by its
      // letter.
      const int fg = s > 1 ? 9 : c.cells[0] == " Y       " ? 2 : 4;
      // The check starts at column 61, the blank before the value, where a trace of the highlight
      // would remain if only the value were repainted.
      expectColors(screen, s + 1, 61, 69, fg, 0);
    }
    expectColors(screen, c.list + 3, 12, 29, 1, 3);
    EXPECT_EQ(cells(screen, 20, 5, 77), laid({{1, c.title}}).substr(0, 73));
  }
}

// Four Downs go from setting 1 to 5, Esc leaves the pane, two Downs choose list 3, and Enter opens
// the pane on setting 5 again, not on 1.
TEST_F(ScriptEditorTest, TheSettingIsRememberedAcrossLists) {
  const std::string keys = kEnter + repeat(kDown, 4) + kEsc + kDown + kDown + kEnter;
  run(keys + kEsc + kEsc);
  const ScreenPicture& shot = after(keys);
  EXPECT_EQ(settingCell(shot, 5), " 32      ");
  expectColors(shot, 6, 61, 69, 1, 3);
  // Setting 1 of list 3 must have its normal green, which shows that the pane did not open there.
  expectColors(shot, 2, 62, 62, 2, 0);
  EXPECT_EQ(cells(shot, 20, 5, 77),
            laid({{1, "`Y` Coordinate of First Symbol in Files Number (1st DownLoader)"}}).substr(0, 73));
  // List 3 and setting 5 both fall on row 6 (3 + 3 and 5 + 1), so this row has two highlights, one
  // in each box.
  expectColors(shot, 6, 12, 29, 1, 3);
}

}  // namespace
}  // namespace mervo::testing
