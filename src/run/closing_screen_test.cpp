/*
 * Draws the closing screen over a cluttered one and reads the cells back. The fixture's
 * constructor does the drawing, so each test starts from the finished picture and only inspects
 * it. Whole rows are compared as UTF-8 text without regard to colour, while spans of cells are
 * compared as code page 437 bytes together with their colours. The tests go from the overall
 * picture to the frame, the texts, the fill bands and the edges.
 */
#include "run/closing_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "text/code_page_437.h"

namespace mervo {
namespace {

// The foreground counts as well: a blank left by a grey or white write is not equal to this cell,
// only one from clearing with colours 0, 0.
const Cell kBlack{' ', 0, 0};

// Rows 7 to 19 as they look, trailing blanks left out.
constexpr const char* kPicture[] = {
    "╒═══╕     ╒═══╕ ╒═════════════╕ ╒════════════╕  ╒════╕   ╒════╕  ╒═══════════╕",
    "│▓▓▓╘╕   ╒╛▓▓▓│ │▓▓▓▓▓▓▓▓▓▓▓▓▓│ │▓▓▓▓▓▓▓▓▓▓▓▓╘╕ │▓▓▓▓│   │▓▓▓▓│ ╒╛▓▓▓▓▓▓▓▓▓▓▓╘╕",
    "│▓▓▓▓╘╕ ╒╛▓▓▓▓│ │▓▓▓▓╒════════╛ │▓▓▓▓╒═══╕▓▓▓▓│ │▓▓▓▓╘╕ ╒╛▓▓▓▓│ │▓▓▓▓╒═══╕▓▓▓▓│",
    "│░░░░░╘═╛░░░░░│ │░░░░╘═════╕    │░░░░╘═══╛░░░░│ ╘╕░░░░╘═╛░░░░╒╛ │░░░░│   │░░░░│",
    "│░░░╒═════╕░░░│ │░░░░╒═════╛    │░░░░░░░░░░░░╒╛  ╘╕░░░░░░░░░╒╛  │░░░░│   │░░░░│",
    "│░░░│     │░░░│ │░░░░╘════════╕ │░░░░╒═══╕░░░╘╕   ╘╕░░░░░░░╒╛   │░░░░╘═══╛░░░░│",
    "│░░░│     │░░░│ │░░░░░░░░░░░░░│ │░░░░│   │░░░░│    ╘╕░░░░░╒╛    ╘╕░░░░░░░░░░░╒╛",
    "╘═══╛     ╘═══╛ ╘═════════════╛ ╘════╛   ╘════╛     ╘═════╛      ╘═══════════╛",
    "  ┌──────────────────────────────────────────────────────────────────────────┐",
    "  │ █▀█▀█┐█▀┐█▀█┐█│█┐█▀█            Pelvane 1.00                             │",
    "  │ █┐█┐█│█▀│█▀▄│▀▄▀┘█│█         --------- Kyiv, Ukraine   ---------         │",
    "  │ ▀┘▀┘▀┘▀▀┘▀┘▀┘ ▀┘ ▀▀▀         (C) 1997-2026 MERVO Team 2:463/59.37        │",
    "  └──────────────────────────────────────────────────────────────────────────┘",
};

class ClosingScreenTest : public ::testing::Test {
 protected:
  // Starts from a screen an editor has left: other colours, text everywhere.
  ClosingScreenTest() {
    // Green background and a '#' in each cell make any place the drawing fails to clear show up as
    // a difference.
    screen.setColors(14, 2);
    screen.clearScreen();
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      screen.moveCursor(row, 1);
      screen.writeText(std::string(TextScreen::kColumns, '#'));
    }
    // The cursor is left away from the corner, so the picture must not depend on where it starts.
    screen.moveCursor(3, 3);
    showClosingScreen(screen);
  }

  std::string shownRow(int row) const {
    std::string text = cp437ToUtf8(screen.rowText(row));
    // On a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased and "" is returned.
    return text.erase(text.find_last_not_of(' ') + 1);
  }

  // The bytes of `length` cells from (row, column), each checked for its colours.
  std::string cellsIn(int row, int column, int length, int fg, int bg) const {
    std::string text;
    for (int c = column; c < column + length; ++c) {
      // Colour differences are reported cell by cell without stopping, so the caller still gets
      // the full text to compare.
      const Cell& cell = screen.cell(row, c);
      EXPECT_EQ(cell.fg, fg) << "row " << row << " column " << c;
      EXPECT_EQ(cell.bg, bg) << "row " << row << " column " << c;
      text.push_back(static_cast<char>(cell.ch));
    }
    return text;
  }

  TextScreen screen;
};

TEST_F(ClosingScreenTest, ShowsOnlyTheLogoAndThePanelOnBlack) {
  // The picture has 13 rows, so index 0 is screen row 7 and index 12 is row 19.
  for (int row = 7; row <= 19; ++row) EXPECT_EQ(shownRow(row), kPicture[row - 7]) << "row " << row;
  // Nothing is drawn on these rows after the clearing. The assertion stops at the first wrong cell
  // rather than reporting a failure for each cell of twelve rows.
  for (int row : {1, 2, 3, 4, 5, 6, 20, 21, 22, 23, 24, 25})
    for (int column = 1; column <= TextScreen::kColumns; ++column)
      ASSERT_EQ(screen.cell(row, column), kBlack) << "row " << row << " column " << column;
  // The frame is 1 + 74 + 1 = 76 cells wide and runs from column 3 to 78, which leaves two
  // untouched columns on either side.
  for (int row = 15; row <= 19; ++row)
    for (int column : {1, 2, 79, 80}) EXPECT_EQ(screen.cell(row, column), kBlack) << row << "," << column;
  // The letters repeat every 16 columns and are at most 15 wide, so each multiple of 16 is a gap.
  for (int row = 7; row <= 14; ++row)
    for (int column : {16, 32, 48, 64, 80}) {
      // The logo's rows are printed in full, so their blanks carry the layer's foreground.
      EXPECT_EQ(screen.cell(row, column).ch, ' ') << row << "," << column;
      EXPECT_EQ(screen.cell(row, column).bg, 0) << row << "," << column;
    }

  EXPECT_EQ(screen.cursorRow(), 21);
  EXPECT_EQ(screen.cursorColumn(), 1);
  // Clearing used black on black. If that were still set, text printed after the closing screen
  // could not be seen.
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(screen.background(), 0);
}

TEST_F(ClosingScreenTest, PanelFrameIsUnbrokenAndHoldsTheSmallLogo) {
  EXPECT_EQ(cellsIn(15, 3, 76, 15, 0), "\xDA" + std::string(74, '\xC4') + "\xBF");
  EXPECT_EQ(cellsIn(19, 3, 76, 15, 0), "\xC0" + std::string(74, '\xC4') + "\xD9");
  for (int row = 16; row <= 18; ++row) {
    EXPECT_EQ(cellsIn(row, 3, 2, 15, 0), "\xB3 ");
    EXPECT_EQ(cellsIn(row, 78, 1, 15, 0), "\xB3");
    // The 20 bytes of the small logo end at column 24 and the texts of rows 17 and 18 begin at 34.
    // The nine blanks between keep the white of the panel row they were printed with.
    EXPECT_EQ(cellsIn(row, 25, 9, 15, 0), std::string(9, ' '));
  }
  // M, E, R, V, O: the blocks 0xDB, 0xDC, 0xDF with their thin shadows
  // 0xBF, 0xB3, 0xD9.
  EXPECT_EQ(cellsIn(16, 5, 20, 15, 0),
            "\xDB\xDF\xDB\xDF\xDB\xBF"
            "\xDB\xDF\xBF"
            "\xDB\xDF\xDB\xBF"
            "\xDB\xB3\xDB\xBF"
            "\xDB\xDF\xDB");
  EXPECT_EQ(cellsIn(17, 5, 20, 15, 0),
            "\xDB\xBF\xDB\xBF\xDB\xB3"
            "\xDB\xDF\xB3"
            "\xDB\xDF\xDC\xB3"
            "\xDF\xDC\xDF\xD9"
            "\xDB\xB3\xDB");
  EXPECT_EQ(cellsIn(18, 5, 20, 15, 0),
            "\xDF\xD9\xDF\xD9\xDF\xD9"
            "\xDF\xDF\xD9"
            "\xDF\xD9\xDF\xD9"
            " \xDF\xD9 "
            "\xDF\xDF\xDF");
}

// The blanks at column 43 and columns 57 to 59 must have the dashes' colour 6, because they belong
// to the dashed line. The town covers only its own 13 cells, 44 to 56.
TEST_F(ClosingScreenTest, TextsStandInThePanelInTheirColours) {
  struct Text {
    int row, column;
    std::string text;
    int fg;
  } texts[] = {
      {16, 37, "Pelvane 1.00", 3},
      {17, 34, "---------", 6},
      {17, 43, " ", 6},
      {17, 44, "Kyiv, Ukraine", 14},
      {17, 57, "   ", 6},
      {17, 60, "---------", 6},
      {18, 34, "(C) 1997-2026 MERVO Team 2:463/59.37", 3},
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(t.text);
    EXPECT_EQ(cellsIn(t.row, t.column, static_cast<int>(t.text.size()), t.fg, 0), t.text);
  }
  // Between the texts and the right side only blanks.
  EXPECT_EQ(cellsIn(16, 49, 29, 15, 0), std::string(29, ' '));
  // String positions count from 0, so 68 is column 69, the first after the dashes; nine cells
  // reach column 77, just before the frame. The credit on row 18 is one cell longer, hence 69 and
  // eight.
  EXPECT_EQ(screen.rowText(17).substr(68, 9), std::string(9, ' '));
  EXPECT_EQ(screen.rowText(18).substr(69, 8), std::string(8, ' '));
}

TEST_F(ClosingScreenTest, LettersAreFilledInThreeBands) {
  struct Band {
    int firstRow;
    std::uint8_t shade, fg, bg;
  } bands[] = {{8, 0xB2, 15, 7}, {10, 0xB0, 9, 1}, {12, 0xB0, 12, 4}};
  for (const Band& band : bands) {
    for (int row = band.firstRow; row <= band.firstRow + 1; ++row) {
      for (int letter = 0; letter < 5; ++letter) {
        int inside = 0;
        // Letter 2, for example, is looked for in columns 33 to 47.
        for (int column = 16 * letter + 1; column <= 16 * letter + 15; ++column) {
          const Cell& cell = screen.cell(row, column);
          // Edges, sides and blanks all have a black background, so a background other than 0 is
          // what marks a cell as filled.
          if (cell.bg == 0) continue;
          EXPECT_EQ(cell, (Cell{band.shade, band.fg, band.bg})) << "row " << row << " column " << column;
          ++inside;
        }
        // Without this count a letter with no fill at all would pass, since every one of its cells
        // would be skipped above.
        EXPECT_GT(inside, 0) << "row " << row << " letter " << letter;
      }
    }
  }
  // M's left stem through all bands.
  EXPECT_EQ(cellsIn(8, 2, 3, 15, 7), "\xB2\xB2\xB2");
  EXPECT_EQ(cellsIn(10, 2, 5, 9, 1), "\xB0\xB0\xB0\xB0\xB0");
  EXPECT_EQ(cellsIn(13, 2, 3, 12, 4), "\xB0\xB0\xB0");
  // The top and bottom rows hold edges only, so no band may reach them.
  for (int column = 1; column <= TextScreen::kColumns; ++column) {
    EXPECT_EQ(screen.cell(7, column).bg, 0) << column;
    EXPECT_EQ(screen.cell(14, column).bg, 0) << column;
  }
}

TEST_F(ClosingScreenTest, EdgesAreLitFromAbove) {
  // Every line piece: white only up to row 12, dark grey only from row 9,
  // the grey skeleton only from row 8; the whole top row white.
  for (int row = 7; row <= 14; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      // Blanks and filled cells are passed over, which leaves the line pieces.
      if (cell.ch == ' ' || cell.bg != 0) continue;
      SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
      EXPECT_TRUE(cell.fg == 15 || cell.fg == 8 || cell.fg == 7);
      // Each of these conditions reads as "if the first part fails, the second must hold": here,
      // if the row is 7, the colour must be 15.
      EXPECT_TRUE(row != 7 || cell.fg == 15);
      EXPECT_TRUE(cell.fg != 15 || row <= 12);
      EXPECT_TRUE(cell.fg != 8 || row >= 9);
      EXPECT_TRUE(cell.fg != 7 || row >= 8);
      // The upright sides come from the skeleton alone; the white and dark layers must not
      // recolour them.
      EXPECT_TRUE(cell.ch != 0xB3 || cell.fg == 7);
    }
  }
  // M: top corner, side, bottom corner.
  EXPECT_EQ(screen.cell(7, 1), (Cell{0xD5, 15, 0}));
  EXPECT_EQ(screen.cell(10, 1), (Cell{0xB3, 7, 0}));
  EXPECT_EQ(screen.cell(14, 1), (Cell{0xD4, 8, 0}));
  // R's hole: its upper edge faces down, its lower edge up.
  EXPECT_EQ(cellsIn(9, 38, 5, 8, 0), "\xD5\xCD\xCD\xCD\xB8");
  // Rows 9 to 12 may hold all three colours, so the loop above would accept a light and a dark
  // edge swapped. These fixed spans settle which is which.
  EXPECT_EQ(cellsIn(10, 38, 5, 15, 0), "\xD4\xCD\xCD\xCD\xBE");
  // E's middle arm: a white upper edge over a dark lower one.
  EXPECT_EQ(cellsIn(10, 22, 7, 15, 0), "\xD4\xCD\xCD\xCD\xCD\xCD\xB8");
  EXPECT_EQ(cellsIn(11, 22, 7, 8, 0), "\xD5\xCD\xCD\xCD\xCD\xCD\xBE");
}

}  // namespace
}  // namespace mervo
