/*
 * Compares the form with pictures written out cell by cell: the text of every row, then the
 * foreground colours, then values too long for their fields. These tests run the whole editor on a
 * setup.dat, leave with Esc and look at the screen that remains, so they also see the highlight,
 * which drawSetupForm itself does not draw. The last test calls initialFieldText alone, without a
 * screen. Expected full rows are put together from run lengths with n and must come to 80 cells.
 */
#include "config/setup_form.h"

#include <gtest/gtest.h>

#include "testing/setup_editor_fixture.h"

namespace mervo {
namespace {

std::string n(int count, char ch) {
  return std::string(static_cast<std::size_t>(count), ch);
}

// The eight flag rows as they read with the sample file: the labels and the
// Y/N letters of both columns.
std::string flagRow(const std::string& label, char sysop, char coSysop) {
  // Pads the label to 28 cells, columns 5 to 32 or 44 to 71, so that the bar falls on 33 or 72. A
  // label may not be longer than 28: the count would go below zero, and the cast in n would turn
  // it into a huge length.
  std::string cell = label + n(28 - static_cast<int>(label.size()), ' ');
  return "  \xB3 " + cell + "\xB3  " + sysop + "  \xB3  \xB3 " + cell + "\xB3  " + coSysop + "  \xB3  ";
}

TEST_F(SetupEditorTest, InitialScreenTexts) {
  // Esc leaves at once and the form stays on the screen, so this is the starting picture.
  run(kEscKey);
  const std::string path = "C:\\TORNADO\\Files" + n(26, ' ');
  const std::string box = "\xB3" + n(29, ' ') + "\xB3" + n(44, ' ') + "\xB3";
  // One entry for each screen row, row 1 first. The sample flags include texts that are close to
  // "1" but not equal to it: the CoSysOp flag of row 15 is "01" and the SysOp flag of row 16 is "1
  // ", and both read N.
  const std::vector<std::string> expected = {
      "  \xDA" + n(29, '\xC4') + "\xC2" + n(44, '\xC4') + "\xBF  ",
      "  \xB3 Path to Tornado User List   \xB3 " + path + " \xB3  ",
      "  \xB3 SysOp Access Level" + n(10, ' ') + "\xB3 255" + n(39, ' ') + " \xB3  ",
      "  \xB3 CoSysOp Access Level" + n(8, ' ') + "\xB3 AbC" + n(39, ' ') + " \xB3  ",
      "  \xC0" + n(29, '\xC4') + "\xC1" + n(44, '\xC4') + "\xD9  ",
      "  \xDA" + n(35, '\xC4') + "\xBF  \xDA" + n(35, '\xC4') + "\xBF  ",
      "  \xB3" + n(10, ' ') + "Using SysOp in:" + n(10, ' ') + "\xB3  \xB3" + n(10, ' ') +
          "Using CoSysOp in:" + n(8, ' ') + "\xB3  ",
      "  \xC3" + n(29, '\xC4') + "\xC2" + n(5, '\xC4') + "\xB4  \xC3" + n(29, '\xC4') + "\xC2" +
          n(5, '\xC4') + "\xB4  ",
      flagRow("Statistics", 'Y', 'N'),
      flagRow("Top 10 Callers", 'N', 'Y'),
      flagRow("Top 10 DownLoaders (Files)", 'Y', 'Y'),
      flagRow("Top 10 DownLoaders (KBytes)", 'N', 'N'),
      flagRow("Top 10 UpLoaders (Files)", 'N', 'Y'),
      flagRow("Top 10 UpLoaders (KBytes)", 'N', 'Y'),
      flagRow("Top 10 Message Posters", 'Y', 'N'),
      flagRow("Top 10 CPS'ers :)", 'N', 'N'),
      "  \xC0" + n(29, '\xC4') + "\xC1" + n(5, '\xC4') + "\xD9  \xC0" + n(29, '\xC4') + "\xC1" +
          n(5, '\xC4') + "\xD9  ",
      n(80, ' '),
      "  \xDA" + n(74, '\xC4') + "\xBF  ",
      "  \xB3 Full path to TORNADO user list, configuration (*.dat) files, etc." + n(8, ' ') + "\xB3  ",
      "  \xC0" + n(74, '\xC4') + "\xD9  ",
      n(80, ' '),
      n(80, ' '),
      n(80, ' '),
      n(6, ' ') + "[F10] - Save * [ESC] - No Save * [ENTER] - Change * [ARROWS] - Move" + n(7, ' '),
  };
  // Rows count from 1 and the vector from 0. The index is not checked, so the list needs all kRows
  // entries.
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(screen.rowText(row), expected[static_cast<std::size_t>(row - 1)]);
  }
}

// Foreground colours, one hex digit per cell: 3 frame, b labels, 4/c the
// Tornado letters, 2/a SysOp and CoSysOp, 6 titles and help, e the 10s, f
// the units, 5 values, 2/4 Y and N, 9/6/a the legend, 7 untouched cells.
TEST_F(SetupEditorTest, InitialScreenColours) {
  run(kEscKey);
  const std::string frame = "77" + n(76, '3') + "77";
  // left and right are the 28 label colours of each side, which gives 4 + 28 + 3 + 1 + 7 + 28 + 3
  // + 1 + 5 = 80. Blanks inside and between the boxes read 3 and not 7, because the frame rows
  // write them in the frame colour.
  auto flags = [](const std::string& left, char sysop, const std::string& right, char coSysop) {
    return "7733" + left + '3' + "33" + sysop + n(7, '3') + right + '3' + "33" + coSysop + "33377";
  };
  // A space takes the colour of the string it was written with, so blanks within a label count as
  // b. The path field is 1 throughout from the highlight, while rows 3 and 4 have 5 just for the
  // three characters of their values and the frame's 3 after them.
  const std::vector<std::string> expected = {
      frame,
      "7733" + n(8, 'b') + "4c4c4c4" + n(10, 'b') + n(5, '3') + n(42, '1') + "3377",
      "77332a2a2" + n(13, 'b') + n(12, '3') + "555" + n(41, '3') + "77",
      "77332a2a2a2" + n(13, 'b') + n(10, '3') + "555" + n(41, '3') + "77",
      frame,
      frame,
      "77" + n(11, '3') + "6666662a2a26666" + n(24, '3') + "6666662a2a2a26666" + n(9, '3') + "77",
      frame,
      // Each side: the label cell (28 columns from column 5 or 44).
      flags(n(10, 'b') + n(18, '3'), '2', n(10, 'b') + n(18, '3'), '4'),
      flags("bbbbee" + n(8, 'b') + n(14, '3'), '4', "bbbbee" + n(8, 'b') + n(14, '3'), '2'),
      flags("bbbbee" + n(14, 'b') + "fffffb33", '2', "bbbbee" + n(14, 'b') + "fffffb33", '2'),
      flags("bbbbee" + n(14, 'b') + "ffffffb3", '4', "bbbbee" + n(14, 'b') + "ffffffb3", '4'),
      flags("bbbbee" + n(12, 'b') + "fffffb3333", '4', "bbbbee" + n(12, 'b') + "fffffb3333", '2'),
      flags("bbbbee" + n(12, 'b') + "ffffffb333", '4', "bbbbee" + n(12, 'b') + "ffffffb333", '2'),
      flags("bbbbee" + n(16, 'b') + n(6, '3'), '2', "bbbbee" + n(16, 'b') + n(6, '3'), '4'),
      flags("bbbbee" + n(11, 'b') + n(11, '3'), '4', "bbbbee" + n(11, 'b') + n(11, '3'), '4'),
      frame,
      n(80, '7'),
      frame,
      "7733" + n(65, '6') + n(9, '3') + "77",
      frame,
      n(80, '7'),
      n(80, '7'),
      n(80, '7'),
      n(6, '7') + "9666" + n(9, '9') + "a99666" + n(12, '9') + "a9966666" + n(11, '9') + "a99666666" +
          n(8, '9') + n(7, '7'),
  };
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(colours(row, 1, 80), expected[static_cast<std::size_t>(row - 1)]);
  }
  // Black everywhere but the highlight on the path field.
  EXPECT_EQ(highlight(), "2:35-76");
}

TEST_F(SetupEditorTest, LongValuesAreCutAndMarkedSoTheFrameStaysWhole) {
  std::vector<std::string> lines = kSampleLines;
  // Both values overrun the 42 cells, with 3 + 60 = 63 and 50 characters. The first 41 stay and
  // the mark takes the last cell, so 38 of the 60 Ps are left.
  lines[0] = "C:\\" + n(60, 'P');
  lines[1] = n(50, '7');
  fs.addFile("setup.dat", crlfLines(lines));
  run(kEscKey);
  // Columns 33 to 80 take in the divider, the field, the right edge and the margin, so a value one
  // cell too long would show. The look at row 4 catches text running on into the next row.
  EXPECT_EQ(text(2, 33, 48), "\xB3 C:\\" + n(38, 'P') + "\xAF \xB3  ");
  EXPECT_EQ(text(3, 33, 48), "\xB3 " + n(41, '7') + "\xAF \xB3  ");
  EXPECT_EQ(text(4, 1, 10), "  \xB3 CoSysO");
  EXPECT_EQ(highlight(), "2:35-76");
}

// The input is already in cells, so the byte \x8E passes through as it is. The edge is 42: 42 Zs
// stay whole, while 43 As lose two to make room for the mark. Short values come back without
// padding.
TEST(SetupFormTest, InitialFieldTextIsTheValueAsStoredCutAndMarkedAt42) {
  struct Case {
    std::string value, shown;
  } cases[] = {
      {"/srv/dos2/TORNADO\x8E", "/srv/dos2/TORNADO\x8E"},
      {"SysOp", "SysOp"},
      {"", ""},
      {std::string(43, 'A'), std::string(41, 'A') + "\xAF"},
      {std::string(255, 'B'), std::string(41, 'B') + "\xAF"},
      {std::string(42, 'Z'), std::string(42, 'Z')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(initialFieldText(c.value), c.shown);
  }
}

}  // namespace
}  // namespace mervo
