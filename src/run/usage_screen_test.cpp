/*
 * Checks both forms of the usage text against literal copies, so a change of wording, order or
 * version has to be made here too. One test reads the screen back cell by cell, the other compares
 * the whole UTF-8 string.
 */
#include "run/usage_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace mervo {
namespace {

// Entry 0 is screen row 1. The diamonds are raw code page bytes here, as the screen holds them.
constexpr const char* kUsageLines[20] = {
    "",
    "  MERVO - Pelvane. Version 1.00",
    "  Makes Different Lists Taking Data From TORNADO UserList",
    "  Copyright (C) 1997-2026 MERVO Team",
    " **********************************",
    "  Empty Command Line or Wrong Parameters. :-(",
    "",
    "  Use Following Parameters to Make It Work [:-)]:",
    "    DO     All Possible Lists & Files:",
    "            \x04 TextMode UserList",
    "            \x04 AllBBS Statistics Input File",
    "            \x04 Top 10 Callers List",
    "            \x04 Top 10 File DownLoaders List",
    "            \x04 Top 10 File UpLoaders List",
    "            \x04 Top 10 Kb DownLoaders List",
    "            \x04 Top 10 Kb UpLoaders List",
    "            \x04 Top Message Posters List",
    "            \x04 Top Cps List",
    "    SETUP  Setup Program",
    "    SETTRS Setup Tornado Scripts",
};

// A row reads back at full screen width, so the expected text is filled with blanks to match.
std::string padded(std::string text) {
  text.resize(TextScreen::kColumns, ' ');
  return text;
}

TEST(UsageScreen, WritesTwentyLinesFromRowOneInTheDefaultColours) {
  TextScreen screen;
  screen.clearScreen();
  showUsage(screen);

  for (int row = 1; row <= 20; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(screen.rowText(row), padded(kUsageLines[row - 1]));
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      // Every column is checked, so the blanks behind the text must have the default colours as
      // well.
      EXPECT_EQ(screen.cell(row, column).fg, 7);
      EXPECT_EQ(screen.cell(row, column).bg, 0);
    }
  }
  for (int row = 21; row <= TextScreen::kRows; ++row) EXPECT_EQ(screen.rowText(row), padded(""));
  // The twentieth line has a line end too, which moves the cursor on to row 21.
  EXPECT_EQ(screen.cursorRow(), 21);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(UsageScreen, PlainTextHasTheSameLinesWithTheDiamondInUtf8) {
  // The three bytes are U+2666 in UTF-8, the converted form of code page byte 4.
  const std::string diamond = "            \xE2\x99\xA6 ";
  // Adjacent literals join before any + is applied, so each + has a std::string on one side.
  const std::string expected =
      "\n"
      "  MERVO - Pelvane. Version 1.00\n"
      "  Makes Different Lists Taking Data From TORNADO UserList\n"
      "  Copyright (C) 1997-2026 MERVO Team\n"
      " **********************************\n"
      "  Empty Command Line or Wrong Parameters. :-(\n"
      "\n"
      "  Use Following Parameters to Make It Work [:-)]:\n"
      "    DO     All Possible Lists & Files:\n" +
      diamond + "TextMode UserList\n" + diamond + "AllBBS Statistics Input File\n" + diamond +
      "Top 10 Callers List\n" + diamond + "Top 10 File DownLoaders List\n" + diamond +
      "Top 10 File UpLoaders List\n" + diamond + "Top 10 Kb DownLoaders List\n" + diamond +
      "Top 10 Kb UpLoaders List\n" + diamond + "Top Message Posters List\n" + diamond + "Top Cps List\n" +
      "    SETUP  Setup Program\n"
      "    SETTRS Setup Tornado Scripts\n";
  EXPECT_EQ(usageText(), expected);
}

}  // namespace
}  // namespace mervo
