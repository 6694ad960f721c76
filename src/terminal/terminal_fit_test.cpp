/*
 * Builds small screens in memory, puts them through ScreenFit, promptPlace and sizeNotice, and
 * compares the results with written-out expectations. formScreen gives the editors' layout, and
 * picture lays a screen's rows on terminal lines by way of leftOut and lineOf. Model rows and
 * columns count from 1 but terminal lines from 0, hence the offsets of one in the indexes. A
 * ScreenFit keeps only what it worked out when constructed, so text and cursor must be in place
 * before it is made.
 */
#include "terminal/terminal_fit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mervo {
namespace {

// A screen laid out as the editors' are: a form on rows 1 to 21, rows 22
// to 24 blank, the key legend on row 25.
TextScreen formScreen() {
  TextScreen screen;
  for (int row = 1; row <= 21; ++row) {
    screen.moveCursor(row, 3);
    screen.writeText("form row " + std::to_string(row));
  }
  screen.setColors(9, 0);
  screen.moveCursor(25, 7);
  screen.writeText("[F10] - Save");
  // Row 3 is above the legend, so promptPlace cannot answer with this cursor.
  screen.moveCursor(3, 1);
  return screen;
}

// The terminal's lines as the backend fills them: each shown row's text
// on its line.
std::vector<std::string> picture(const ScreenPicture& screen, const ScreenFit& fit, int lines) {
  std::vector<std::string> out(static_cast<std::size_t>(lines));
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    // lineOf gives the left-out row a line too: 24 when row 25 is left out, which is outside a
    // 24-line terminal, and 23 when row 24 is, which belongs to row 25.
    if (row == fit.leftOut()) continue;
    const int line = fit.lineOf(row);
    EXPECT_TRUE(line >= 0 && line < lines) << "row " << row;
    // EXPECT_TRUE records a failure and carries on, so the write needs its own bounds test.
    if (line >= 0 && line < lines) out[static_cast<std::size_t>(line)] = screen.rowText(row);
  }
  return out;
}

TEST(ScreenFit, OnTwentyFourLinesBlankRow24IsLeftOutAndTheLegendKeepsTheBottomLine) {
  const TextScreen screen = formScreen();
  const ScreenFit fit(screen, 24, 80);
  ASSERT_TRUE(fit.shows());
  EXPECT_EQ(fit.leftOut(), 24);
  const std::vector<std::string> lines = picture(screen, fit, 24);
  for (int row = 1; row <= 23; ++row)
    EXPECT_EQ(lines[static_cast<std::size_t>(row - 1)], screen.rowText(row));
  // Row 25 is past the gap, so lineOf takes off 2 and gives 23; rows 1 to 23 lose only 1.
  EXPECT_EQ(lines[23], screen.rowText(25));
  EXPECT_EQ(fit.rowOnBottomLine(24), 25);
}

TEST(ScreenFit, TwentyFiveLinesOrMoreShowEveryRowInItsPlace) {
  const TextScreen screen = formScreen();
  for (const auto& [lines, columns] : {std::pair{25, 80}, {30, 100}, {25, 132}}) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(lines));
    const ScreenFit fit(screen, lines, columns);
    ASSERT_TRUE(fit.shows());
    EXPECT_EQ(fit.leftOut(), 0);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(fit.lineOf(row), row - 1);
    EXPECT_EQ(fit.rowOnBottomLine(lines), lines == 25 ? 25 : 0);
  }
}

TEST(ScreenFit, WhichRowIsLeftOutOnTwentyFourLines) {
  const auto mark = [](TextScreen& screen, int row) {
    screen.moveCursor(row, 40);
    screen.writeText("x");
  };
  struct Case {
    const char* name;
    std::vector<int> marked;  // rows that show something
    int leftOut;              // 0: the notice
  };
  // Rows not listed stay blank, so the first three cases leave a choice: 24 wins over 22, then 25
  // over 23, then 22 over 19.
  const Case cases[] = {
      {"row 24 blank", {1, 23, 25}, 24},
      {"row 24 shown, 25 blank", {1, 24}, 25},
      {"rows 24 and 25 shown: the lowest blank row above", {1, 20, 21, 23, 24, 25}, 22},
      {"every row shown", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextScreen screen;
    // This case lists no rows; marking all 25 here leaves none that could be dropped.
    if (c.leftOut == 0) {
      for (int row = 1; row <= 25; ++row) mark(screen, row);
    }
    for (int row : c.marked) mark(screen, row);
    const ScreenFit fit(screen, 24, 80);
    EXPECT_EQ(fit.shows(), c.leftOut != 0);
    EXPECT_EQ(fit.leftOut(), c.leftOut);
    if (fit.shows()) {
      const std::vector<std::string> lines = picture(screen, fit, 24);
      // Column 40 of the model is index 39 of the row's text.
      for (int row : c.marked) EXPECT_EQ(lines[static_cast<std::size_t>(fit.lineOf(row))][39], 'x');
    }
  }
}

TEST(ScreenFit, TheCursorOfAnEntryIsNeverOnTheRowLeftOut) {
  TextScreen screen = formScreen();
  screen.moveCursor(24, 1);
  screen.queueKeys("\r");
  // Optional because ScreenFit has no default constructor and is first built inside show; still
  // empty afterwards if show was not called.
  std::optional<ScreenFit> during;
  // The entry's cursor shows while it waits; the fit is looked at then.
  struct Peek : ScreenBackend {
    std::optional<ScreenFit>& fit;
    explicit Peek(std::optional<ScreenFit>& f) : fit(f) {}
    // emplace replaces any earlier fit, so the checks below see the one from the last call.
    void show(const ScreenPicture& s) override { fit.emplace(s, 24, 80); }
    std::string waitKey(const ScreenPicture&) override { return "\r"; }
    void beep() override {}
  } peek(during);
  screen.setBackend(&peek);
  screen.readEntry();
  ASSERT_TRUE(during.has_value());
  EXPECT_TRUE(during->shows());
  // Row 24 has no text and is the row formScreen normally loses, so the cursor has to be what
  // turns the choice elsewhere.
  EXPECT_NE(during->leftOut(), 24);
}

TEST(ScreenFit, TooNarrowOrTooLowShowsNothing) {
  const TextScreen screen = formScreen();
  // 23 lines cannot hold the 24 rows that remain after one is dropped, and 79 columns are too few
  // even with 25 lines.
  for (const auto& [lines, columns] : {std::pair{23, 80}, {24, 79}, {25, 79}, {10, 10}}) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(lines));
    const ScreenFit fit(screen, lines, columns);
    EXPECT_FALSE(fit.shows());
    EXPECT_EQ(fit.rowOnBottomLine(lines), 0);
  }
}

TEST(ScreenFit, BlankRowsShowNoGlyphOnOneBackground) {
  TextScreen screen;
  screen.setColors(7, 1);
  screen.moveCursor(2, 1);
  screen.writeText(std::string(80, ' '));  // all blue: blank
  screen.moveCursor(3, 1);
  // Columns 41 to 80 keep the starting background, so the row has two and leaving it out would
  // change the picture.
  screen.writeText(std::string(40, ' '));  // half blue, half black: a band
  screen.moveCursor(4, 10);
  screen.setColors(0, 0);
  // A full block is all foreground, so in the background's own colour it looks like a space.
  screen.writeText("\xDB");  // black on black
  screen.moveCursor(5, 10);
  screen.setColors(7, 0);
  // The explicit length keeps the NUL, where a plain C string would end; both bytes must count as
  // blanks.
  screen.writeText(std::string("\xFF\0", 2));
  screen.moveCursor(6, 10);
  screen.writeText("\xB0");
  const struct {
    int row;
    bool blank;
  } cases[] = {{1, true}, {2, true}, {3, false}, {4, true}, {5, true}, {6, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(ScreenFit::blankRow(screen, c.row), c.blank);
  }
}

TEST(PromptPlace, BelowEverythingTheScreenShows) {
  TextScreen usage;
  for (int row = 1; row <= 20; ++row) usage.writeLine("usage line");
  EXPECT_EQ(promptPlace(usage), (PromptPlace{21, 1}));  // the cursor, below the text

  TextScreen message;
  message.moveCursor(11, 28);
  message.writeText("Can't Find File");
  message.moveCursor(12, 5);
  EXPECT_EQ(promptPlace(message), (PromptPlace{12, 5}));

  const TextScreen form = formScreen();  // the cursor left on row 3
  EXPECT_EQ(promptPlace(form), (PromptPlace{26, 1}));

  TextScreen onLastRow;
  onLastRow.moveCursor(7, 1);
  onLastRow.writeText("*Break*");
  // Writing leaves the cursor on row 7, beside the text and not below it, so the start of row 8 is
  // used.
  EXPECT_EQ(promptPlace(onLastRow), (PromptPlace{8, 1}));

  TextScreen pending;
  pending.moveCursor(5, 1);
  pending.writeText(std::string(80, 'x'));
  pending.moveCursor(9, 1);
  pending.writeText(std::string(80, ' '));  // column 81, pending
  // Row 9 shows nothing, so row 5 is the last that does and the cursor's row counts; its column 81
  // is brought back to 80.
  EXPECT_EQ(promptPlace(pending), (PromptPlace{9, 80}));

  TextScreen blueBelow;
  blueBelow.moveCursor(25, 1);
  blueBelow.setColors(7, 1);
  blueBelow.writeText(" ");  // a blue cell shows
  blueBelow.moveCursor(2, 1);
  EXPECT_EQ(promptPlace(blueBelow), (PromptPlace{26, 1}));

  EXPECT_EQ(promptPlace(TextScreen()), (PromptPlace{1, 1}));
}

// The notice in place of a screen that does not fit is wrapped to the
// window, so that a narrow one shows all of it.
TEST(SizeNotice, IsWrappedToTheWindowAndLosesNoWord) {
  // Sizes in the notice read columns x lines, the reverse of the first two fields. 80x24 meets the
  // general minimum, so that notice asks for 25 lines instead. At width 40, adding " terminal" to
  // the first line would make 41 characters, so it wraps. The second sentence starts a new line
  // even where it would fit, and at width 5 "terminal" is cut into "termi" and "nal".
  struct Case {
    int lines, columns;
    std::vector<std::string> notice;
  } cases[] = {
      {23, 80, {"MERVO needs at least 80x24; this terminal is 80x23", "Please make the window larger."}},
      {24,
       80,
       {"MERVO needs 80x25 for this screen; this terminal is 80x24", "Please make the window larger."}},
      {24, 79, {"MERVO needs at least 80x24; this terminal is 79x24", "Please make the window larger."}},
      {30, 40, {"MERVO needs at least 80x24; this", "terminal is 40x30", "Please make the window larger."}},
      {30,
       20,
       {"MERVO needs at least", "80x24; this terminal", "is 20x30", "Please make the", "window larger."}},
      {10,
       5,
       {"MERVO", "needs", "at", "least", "80x24", ";", "this", "termi", "nal", "is", "5x10", "Pleas", "e",
        "make", "the", "windo", "w", "large", "r."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.lines));
    const std::vector<std::string> notice = sizeNotice(c.lines, c.columns);
    EXPECT_EQ(notice, c.notice);
    for (const std::string& line : notice) EXPECT_LE(line.size(), static_cast<std::size_t>(c.columns));
  }
}

}  // namespace
}  // namespace mervo
