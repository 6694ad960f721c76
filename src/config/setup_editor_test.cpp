#include "config/setup_editor.h"

#include <gtest/gtest.h>

#include "base/run_error.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/run_error_checks.h"
#include "testing/setup_editor_fixture.h"

namespace mervo {
namespace {

using namespace std::string_literals;

// The help line (row 20, columns 5 to 77) showing help text `number`.
std::string helpLine(int number) {
  std::string line(setupHelpTexts[static_cast<std::size_t>(number - 1)]);
  return line + std::string(73 - line.size(), ' ');
}

// Y/N letters as the sample file shows them, SysOp then CoSysOp, rows 9-16.
const char kSampleFlags[] = "YNNYYYNNNYNYYNNN";

TEST_F(SetupEditorTest, ArrowsCycleThroughTheFieldsAndShowTheRowsHelp) {
  const std::string row12 = times(6, kDownKey);
  struct Case {
    std::string name, keys, highlight;
    int help;
  } cases[] = {
      {"start", "", "2:35-76", 1},
      {"down", kDownKey, "3:35-76", 2},
      {"down twice", times(2, kDownKey), "4:35-76", 3},
      {"down from row 4 enters the SysOp cell of row 9", times(3, kDownKey), "9:35-37", 4},
      {"down to row 10", times(4, kDownKey), "10:35-37", 5},
      {"down to row 15", times(9, kDownKey), "15:35-37", 10},
      {"down to row 16", times(10, kDownKey), "16:35-37", 11},
      {"down on row 16 wraps to the path", times(11, kDownKey), "2:35-76", 1},
      {"up on the path wraps to row 16", kUpKey, "16:35-37", 11},
      {"up twice", times(2, kUpKey), "15:35-37", 10},
      {"up on row 9 goes to row 4", times(3, kDownKey) + kUpKey, "4:35-76", 3},
      {"up to row 3", times(3, kDownKey) + kUpKey + kUpKey, "3:35-76", 2},
      {"capital P and H move too", "PPPPH", "9:35-37", 4},
      {"right on row 9", times(3, kDownKey) + kRightKey, "9:74-76", 4},
      {"left on row 9 switches too", times(3, kDownKey) + kLeftKey, "9:74-76", 4},
      {"right on row 12", row12 + kRightKey, "12:74-76", 7},
      {"right then left on row 12", row12 + kRightKey + kLeftKey, "12:35-37", 7},
      {"right twice on row 12", row12 + kRightKey + kRightKey, "12:35-37", 7},
      {"capital M and K on row 12", row12 + "MKM", "12:74-76", 7},
      {"down keeps the CoSysOp column", row12 + kRightKey + kDownKey, "13:74-76", 8},
      {"up keeps the CoSysOp column", row12 + kRightKey + kUpKey, "11:74-76", 6},
      {"up on row 9 from the CoSysOp cell", times(3, kDownKey) + kRightKey + kUpKey, "4:35-76", 3},
      {"down on row 16 from the CoSysOp cell", kUpKey + kRightKey + kDownKey, "2:35-76", 1},
      {"back into the flags in the SysOp column", row12 + kRightKey + times(4, kUpKey) + times(4, kDownKey),
       "12:35-37", 7},
      {"right and left on rows 2 to 4 do nothing",
       kRightKey + kDownKey + kLeftKey + kDownKey + kRightKey + kLeftKey, "4:35-76", 3},
      {"other keys do nothing", std::string("x\t\0G", 4) + std::string("\0I", 2) + "Q", "2:35-76", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen = TextScreen();
    run(c.keys + kEscKey);
    EXPECT_EQ(highlight(), c.highlight);
    EXPECT_EQ(text(20, 5, 73), helpLine(c.help));
    if (c.help == 1) {
      EXPECT_EQ(text(20, 5, 17), "Full path to TORN");
    }
    if (c.help == 11) {
      EXPECT_EQ(text(20, 5, 24), "Using [Co]SysOp's CPS in");
    }
    const std::size_t helpLength = setupHelpTexts[static_cast<std::size_t>(c.help - 1)].size();
    EXPECT_EQ(colours(20, 5, static_cast<int>(helpLength)), std::string(helpLength, '6'));
    // Every field shows what it showed at the start, in its own colour.
    EXPECT_EQ(text(2, 35, 42), "C:\\TORNADO\\Files" + std::string(26, ' '));
    EXPECT_EQ(text(3, 35, 42), "255" + std::string(39, ' '));
    for (int row = 9; row <= 16; ++row) {
      for (int side = 0; side < 2; ++side) {
        const char shown = kSampleFlags[2 * (row - 9) + side];
        const int column = side == 0 ? 35 : 74;
        EXPECT_EQ(text(row, column, 3), std::string(" ") + shown + " ") << "row " << row;
        if (c.highlight !=
            std::to_string(row) + ":" + std::to_string(column) + "-" + std::to_string(column + 2)) {
          EXPECT_EQ(colours(row, column + 1, 1), shown == 'Y' ? "2" : "4") << "row " << row;
        }
      }
    }
    EXPECT_EQ(fs.contents("setup.dat"), crlfLines(kSampleLines));
  }
}

TEST_F(SetupEditorTest, FieldsLeftBehindGetTheirColoursBack) {
  // Path, both levels, the SysOp and CoSysOp cell of row 9, then row 4 again.
  run(times(3, kDownKey) + kRightKey + kUpKey + kEscKey);
  EXPECT_EQ(highlight(), "4:35-76");
  EXPECT_EQ(colours(2, 35, 42), std::string(42, '5'));
  EXPECT_EQ(colours(3, 35, 42), std::string(42, '5'));
  EXPECT_EQ(colours(9, 35, 3), "222");
  EXPECT_EQ(colours(9, 74, 3), "444");
  // The frame around the fields is untouched.
  EXPECT_EQ(colours(2, 34, 1) + colours(2, 77, 2), "333");
  EXPECT_EQ(colours(9, 34, 1) + colours(9, 38, 1) + colours(9, 73, 1) + colours(9, 77, 1), "3333");
}

TEST_F(SetupEditorTest, EnterTogglesTheFlagAndItsColour) {
  const std::string row9 = times(3, kDownKey);
  struct Case {
    std::string name, keys;
    int column;  // of the row 9 cell looked at
    std::string cell, colour, highlight;
    int help;
  } cases[] = {
      {"Y becomes N", row9 + kEnterKey, 35, " N ", "111", "9:35-37", 4},
      {"N becomes Y", row9 + kRightKey + kEnterKey, 74, " Y ", "111", "9:74-76", 4},
      {"twice gives the old letter", row9 + kEnterKey + kEnterKey, 35, " Y ", "111", "9:35-37", 4},
      {"a new Y is green when left", row9 + kRightKey + kEnterKey + kLeftKey, 74, " Y ", "222", "9:35-37", 4},
      {"a new N is red when left", row9 + kEnterKey + kDownKey, 35, " N ", "444", "10:35-37", 5},
      {"back to Y, then left", row9 + kEnterKey + kEnterKey + kUpKey, 35, " Y ", "222", "4:35-76", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen = TextScreen();
    run(c.keys + kEscKey);
    EXPECT_EQ(text(9, c.column, 3), c.cell);
    EXPECT_EQ(colours(9, c.column, 3), c.colour);
    EXPECT_EQ(highlight(), c.highlight);
    EXPECT_EQ(text(20, 5, 73), helpLine(c.help));
  }
}

TEST_F(SetupEditorTest, SavedFlagsAreOneAndZeroAndUntouchedOnesKeepTheirText) {
  // Row 13 SysOp holds "Y" (shown N): one Enter makes it "1". The empty
  // flag of row 14 and the "1 " of row 16 are written back as they were.
  const std::string keys = times(7, kDownKey) + kEnterKey +         // row 13 SysOp: "Y" -> "1"
                           kRightKey + kEnterKey +                  // row 13 CoSysOp: "1" -> "0"
                           kUpKey + kEnterKey + kEnterKey +         // row 12 CoSysOp: "0" -> "1" -> "0"
                           times(4, kUpKey) + times(4, kDownKey) +  // row 12 again, SysOp column
                           kEnterKey + kF10Key;                     // row 12 SysOp: "0" -> "1"
  run(keys);
  EXPECT_EQ(
      fs.contents("setup.dat"),
      "C:\\TORNADO\\Files\r\n255\r\nAbC\r\n1\r\n0\r\n0\r\n1\r\n1\r\n1\r\n1\r\n0\r\n1\r\n0\r\n\r\n1\r\n1\r\n"
      "01\r\n1 \r\n0\r\n");
  EXPECT_EQ(text(12, 35, 3) + text(12, 74, 3), " Y  N ");
  EXPECT_EQ(text(13, 35, 3) + text(13, 74, 3), " Y  N ");
  EXPECT_EQ(highlight(), "12:35-37");
}

TEST_F(SetupEditorTest, F10AndCapitalDSaveNineteenLinesAndReturnAtOnce) {
  // 21 lines, the last without CR LF, one with a lone LF inside: a save
  // cuts the file to 19 lines, each ended by CR LF.
  const std::string fourteenOnes = times(14, "1\r\n");
  const std::string original = "c:\\bbs\r\n10\r\n20\r\n" + fourteenOnes + "a\nb\r\n1\r\nextra\r\nmore";
  for (const std::string& key : {kF10Key, std::string("D")}) {
    SCOPED_TRACE(key.size() == 2 ? "F10" : "D");
    fs.addFile("setup.dat", original);
    screen = TextScreen();
    run(kDownKey + key + "x");
    EXPECT_EQ(fs.contents("setup.dat"), "c:\\bbs\r\n10\r\n20\r\n" + fourteenOnes + "a\nb\r\n1\r\n");
    EXPECT_EQ(fs.openOutputs(), 0);
    // Nothing after the key was read, and the screen is left as it stood.
    EXPECT_EQ(screen.takeQueuedKey(), "x");
    EXPECT_EQ(highlight(), "3:35-76");
  }
}

TEST_F(SetupEditorTest, EscWritesNothingAfterAnyEdits) {
  // A lone LF, a NUL, a missing last line end and a Ctrl-Z with bytes after
  // it: a rewrite could not reproduce any of them.
  const std::string original = "C:\\T\n\r\n 5 \r\nx\r\n1\0"s + "0\r\n" +
                               "0\r\n1\r\n1\r\n1\r\n0\r\n0\r\nY\r\n1\r\n\r\n1\r\n1\r\n01\r\n1 \r\n0\r\n" +
                               "1\x1A" + "trailing";
  fs.addFile("setup.dat", original);
  run(kEnterKey + "D:\\NEW" + kEnterKey + kDownKey + kEnterKey + kEnterKey + times(3, kDownKey) + kEnterKey +
      kRightKey + kEnterKey + kEscKey);
  EXPECT_EQ(fs.contents("setup.dat"), original);
  EXPECT_EQ(fs.openOutputs(), 0);
  EXPECT_EQ(text(2, 35, 6), "D:\\NEW");
  EXPECT_EQ(text(10, 35, 3) + text(10, 74, 3), " N  N ");
}

TEST_F(SetupEditorTest, AFailedSaveLeavesTheOldFileWhole) {
  FaultInjectingFileSystem faulty(fs);
  faulty.diskFullAfter(20);
  // Esc after the failed save leaves, and the failure ends the run.
  screen.queueKeys(times(3, kDownKey) + kEnterKey + kF10Key + kEscKey);
  EXPECT_EQ(errorOf([&] { runSetupEditor(screen, faulty); }), 61);
  EXPECT_EQ(fs.contents("setup.dat"), crlfLines(kSampleLines));
  EXPECT_EQ(fs.openOutputs(), 0);
  // The failure's words were taken off the picture before it ended.
  for (int row = 22; row <= 24; ++row) EXPECT_EQ(screen.rowText(row), std::string(80, ' '));
}

TEST_F(SetupEditorTest, MissingOrShortFileFailsBeforeAnythingIsDrawn) {
  struct Case {
    std::string name;
    bool present;
    std::string bytes;
    int error;
  } cases[] = {
      {"missing", false, "", 53},
      {"18 lines", true, crlfLines({kSampleLines.begin(), kSampleLines.end() - 1}), 62},
      {"empty", true, "", 62},
      {"Ctrl-Z after 18 lines", true,
       crlfLines(std::vector<std::string>(18, "1")) + "\x1A"
                                                      "1\r\n",
       62},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    if (c.present) files.addFile("setup.dat", c.bytes);
    TextScreen blank;
    blank.queueKeys(kF10Key);
    EXPECT_EQ(errorOf([&] { runSetupEditor(blank, files); }), c.error);
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      for (int column = 1; column <= TextScreen::kColumns; ++column) {
        ASSERT_EQ(blank.cell(row, column), Cell{}) << row << "," << column;
      }
    }
    EXPECT_EQ(files.exists("setup.dat"), c.present);
    if (c.present) {
      EXPECT_EQ(files.contents("setup.dat"), c.bytes);
    }
  }
}

}  // namespace
}  // namespace mervo
