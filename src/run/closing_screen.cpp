#include "run/closing_screen.h"

#include <string>
#include <vector>

#include "base/credits.h"
#include "run/closing_logo.h"
#include "text/screen_kit.h"

namespace mervo {

namespace {

constexpr int kPanelColumn = 3;
constexpr int kPanelInnerWidth = 74;
constexpr int kSmallLogoColumn = 5;

void drawPieces(TextScreen& screen, const std::vector<LogoPiece>& pieces) {
  for (const LogoPiece& piece : pieces) {
    screen.moveCursor(piece.row, piece.column);
    screen.writeText(piece.bytes);
  }
}

// Two rows of the letters' insides and the shade they are filled with.
struct Band {
  int firstRow = 0;
  char shade = ' ';
};

// The insides of the letters on the band's rows, shaded.
void fillBand(TextScreen& screen, const std::vector<LogoPiece>& insides, Band band) {
  for (const LogoPiece& piece : insides) {
    if (piece.row != band.firstRow && piece.row != band.firstRow + 1) continue;
    screen.moveCursor(piece.row, piece.column);
    screen.writeText(std::string(piece.bytes.size(), band.shade));
  }
}

// Each layer overwrites the one before where they meet, so the order is
// what gives the letters their lit-from-above edges and three bands.
void drawBigLogo(TextScreen& screen) {
  const BigLogoLayers layers = bigLogoLayers();
  screen.setColors(7, 0);
  for (std::size_t i = 0; i < layers.skeleton.size(); ++i) {
    screen.moveCursor(kBigLogoTop + 1 + static_cast<int>(i), 1);
    screen.writeText(layers.skeleton[i]);
  }
  screen.setColors(15, 0);
  screen.moveCursor(kBigLogoTop, 1);
  screen.writeText(layers.topEdge);
  drawPieces(screen, layers.lightEdges);
  screen.setColors(8, 0);
  drawPieces(screen, layers.shadowEdges);
  screen.setColors(15, 7);
  fillBand(screen, layers.insides, {.firstRow = 8, .shade = '\xB2'});
  screen.setColors(9, 1);
  fillBand(screen, layers.insides, {.firstRow = 10, .shade = '\xB0'});
  screen.setColors(12, 4);
  fillBand(screen, layers.insides, {.firstRow = 12, .shade = '\xB0'});
}

void drawPanel(TextScreen& screen) {
  screen.setColors(15, 0);
  screen.moveCursor(15, kPanelColumn);
  screen.writeLine(kBoxDownRight + repeated(kBoxHorizontal, kPanelInnerWidth) + kBoxDownLeft);
  const auto logo = smallLogoRows();
  for (std::size_t i = 0; i < logo.size(); ++i) {
    // Index 0 of the inner text is column 4, so the logo goes in at 5 - 3 - 1 = 1. Replacing as
    // many bytes as are put in keeps the width at 74 and the right side at column 78.
    std::string inner(kPanelInnerWidth, ' ');
    inner.replace(kSmallLogoColumn - kPanelColumn - 1, logo[i].size(), logo[i]);
    screen.moveCursor(16 + static_cast<int>(i), kPanelColumn);
    screen.writeLine(kBoxVertical + inner + kBoxVertical);
  }
  screen.moveCursor(19, kPanelColumn);
  screen.writeLine(kBoxUpRight + repeated(kBoxHorizontal, kPanelInnerWidth) + kBoxUpLeft);
}

void drawTexts(TextScreen& screen) {
  screen.setColors(6, 0);
  screen.moveCursor(17, 34);
  // The dashes take columns 34 to 42 and 60 to 68. The 17 blanks between them would erase the
  // town, which is why it is written afterwards.
  screen.writeLine(std::string(9, '-') + std::string(17, ' ') + std::string(9, '-'));
  screen.setColors(14);
  screen.moveCursor(17, 44);
  screen.writeLine(kAuthorTown);
  screen.setColors(3);
  screen.moveCursor(16, 37);
  screen.writeLine(productAndVersion());
  screen.moveCursor(18, 34);
  screen.writeLine(closingCredit());
}

}  // namespace

void showClosingScreen(TextScreen& screen) {
  screen.setColors(0, 0);
  screen.clearScreen();
  drawBigLogo(screen);
  drawPanel(screen);
  drawTexts(screen);
  screen.setColors(7, 0);
  // The last text was on row 18, so its line end left the cursor on row 19, and two more line ends
  // bring it to row 21.
  screen.writeLine();
  screen.writeLine();
}

}  // namespace mervo
