#include "run/closing_logo.h"

#include <stdexcept>
#include <string_view>

#include "text/code_page_437.h"

namespace mervo {

namespace {

constexpr int kLetterWidth = 15;
constexpr int kLetterPitch = 16;  // a blank column after each letter
constexpr int kLogoRows = kBigLogoBottom - kBigLogoTop + 1;

// One letter as it finally looks (the shades stand for the inside) and, cell
// by cell, the layer that draws each line piece: s a side (grey), w an edge
// facing up (white), d an edge facing down (dark grey). Row 7 is all white.
struct BigLetter {
  std::array<std::string_view, kLogoRows> picture;
  std::array<std::string_view, kLogoRows> layers;
};

// clang-format off
constexpr std::array<BigLetter, 5> kBigLetters = {{
    {{"╒═══╕     ╒═══╕",
      "│▓▓▓╘╕   ╒╛▓▓▓│",
      "│▓▓▓▓╘╕ ╒╛▓▓▓▓│",
      "│░░░░░╘═╛░░░░░│",
      "│░░░╒═════╕░░░│",
      "│░░░│     │░░░│",
      "│░░░│     │░░░│",
      "╘═══╛     ╘═══╛"},
     {"wwwww     wwwww",
      "s   ww   ww   s",
      "s    ww ww    s",
      "s     www     s",
      "s   ddddddd   s",
      "s   s     s   s",
      "s   s     s   s",
      "ddddd     ddddd"}},
    {{"╒═════════════╕",
      "│▓▓▓▓▓▓▓▓▓▓▓▓▓│",
      "│▓▓▓▓╒════════╛",
      "│░░░░╘═════╕   ",
      "│░░░░╒═════╛   ",
      "│░░░░╘════════╕",
      "│░░░░░░░░░░░░░│",
      "╘═════════════╛"},
     {"wwwwwwwwwwwwwww",
      "s             s",
      "s    dddddddddd",
      "s    wwwwwww   ",
      "s    ddddddd   ",
      "s    wwwwwwwwww",
      "s             s",
      "ddddddddddddddd"}},
    {{"╒════════════╕ ",
      "│▓▓▓▓▓▓▓▓▓▓▓▓╘╕",
      "│▓▓▓▓╒═══╕▓▓▓▓│",
      "│░░░░╘═══╛░░░░│",
      "│░░░░░░░░░░░░╒╛",
      "│░░░░╒═══╕░░░╘╕",
      "│░░░░│   │░░░░│",
      "╘════╛   ╘════╛"},
     {"wwwwwwwwwwwwww ",
      "s            ww",
      "s    ddddd    s",
      "s    wwwww    s",
      "s            dd",
      "s    ddddd   ww",
      "s    s   s    s",
      "dddddd   dddddd"}},
    {{"╒════╕   ╒════╕",
      "│▓▓▓▓│   │▓▓▓▓│",
      "│▓▓▓▓╘╕ ╒╛▓▓▓▓│",
      "╘╕░░░░╘═╛░░░░╒╛",
      " ╘╕░░░░░░░░░╒╛ ",
      "  ╘╕░░░░░░░╒╛  ",
      "   ╘╕░░░░░╒╛   ",
      "    ╘═════╛    "},
     {"wwwwww   wwwwww",
      "s    s   s    s",
      "s    ww ww    s",
      "dd    www    dd",
      " dd         dd ",
      "  dd       dd  ",
      "   dd     dd   ",
      "    ddddddd    "}},
    {{" ╒═══════════╕ ",
      "╒╛▓▓▓▓▓▓▓▓▓▓▓╘╕",
      "│▓▓▓▓╒═══╕▓▓▓▓│",
      "│░░░░│   │░░░░│",
      "│░░░░│   │░░░░│",
      "│░░░░╘═══╛░░░░│",
      "╘╕░░░░░░░░░░░╒╛",
      " ╘═══════════╛ "},
     {" wwwwwwwwwwwww ",
      "ww           ww",
      "s    ddddd    s",
      "s    s   s    s",
      "s    s   s    s",
      "s    wwwww    s",
      "dd           dd",
      " ddddddddddddd "}},
}};

// Each run of blocks casts a thin shadow on its right, but for the O's
// outer side: a legible M needs three legs and a V its point, and the O's
// shadow would be a 21st column. Strokes and gaps are one column wide, so
// the shadows inside the M, R, V and O stand in their gaps.
constexpr std::array<std::string_view, 3> kSmallLogo = {
    "█▀█▀█┐█▀┐█▀█┐█│█┐█▀█",
    "█┐█┐█│█▀│█▀▄│▀▄▀┘█│█",
    "▀┘▀┘▀┘▀▀┘▀┘▀┘ ▀┘ ▀▀▀",
};
// clang-format on

bool isInside(char byte) {
  return byte == '\xB2' || byte == '\xB0';
}

// The logo's rows, each 80 bytes, and their layer codes.
struct BigLogoRows {
  std::array<std::string, kLogoRows> picture;
  std::array<std::string, kLogoRows> layers;
};

BigLogoRows bigLogoRows() {
  BigLogoRows rows;
  for (int r = 0; r < kLogoRows; ++r) {
    rows.picture[r].assign(80, ' ');
    rows.layers[r].assign(80, ' ');
    for (std::size_t k = 0; k < kBigLetters.size(); ++k) {
      const std::string picture = cp437FromUtf8(kBigLetters[k].picture[r]);
      const std::string_view layers = kBigLetters[k].layers[r];
      if (picture.size() != kLetterWidth || layers.size() != kLetterWidth)
        throw std::logic_error("closing logo: letter row of the wrong width");
      rows.picture[r].replace(k * kLetterPitch, kLetterWidth, picture);
      rows.layers[r].replace(k * kLetterPitch, kLetterWidth, layers);
    }
  }
  return rows;
}

// The maximal runs of cells of `row` that `wanted` picks, as pieces.
template <typename Pick>
void addRuns(std::vector<LogoPiece>& pieces, int row, const std::string& picture, Pick wanted) {
  for (std::size_t c = 0; c < picture.size();) {
    if (!wanted(c)) {
      ++c;
      continue;
    }
    const std::size_t start = c;
    while (c < picture.size() && wanted(c)) ++c;
    pieces.push_back({row, static_cast<int>(start) + 1, picture.substr(start, c - start)});
  }
}

}  // namespace

BigLogoLayers bigLogoLayers() {
  const BigLogoRows rows = bigLogoRows();
  BigLogoLayers layers;
  layers.topEdge = rows.picture[0];
  for (int r = 1; r < kLogoRows; ++r) {
    const int row = kBigLogoTop + r;
    const std::string& picture = rows.picture[r];
    const std::string& codes = rows.layers[r];
    // Corners go into the skeleton as well; the edge pieces drawn over it
    // then give them the colour of their edge.
    std::string& skeleton = layers.skeleton[r - 1];
    skeleton.assign(80, ' ');
    for (std::size_t c = 0; c < picture.size(); ++c)
      if (picture[c] != ' ' && picture[c] != '\xCD' && !isInside(picture[c])) skeleton[c] = picture[c];
    for (std::size_t c = 0; c < picture.size(); ++c) {
      const bool edge = codes[c] == 'w' || codes[c] == 'd';
      if ((picture[c] == '\xCD' && !edge) || (codes[c] == 'w' && row > 12) || (codes[c] == 'd' && row < 9))
        throw std::logic_error("closing logo: edge outside its layer");
    }
    addRuns(layers.lightEdges, row, picture, [&](std::size_t c) { return codes[c] == 'w'; });
    addRuns(layers.shadowEdges, row, picture, [&](std::size_t c) { return codes[c] == 'd'; });
    addRuns(layers.insides, row, picture, [&](std::size_t c) { return isInside(picture[c]); });
  }
  return layers;
}

std::array<std::string, 3> smallLogoRows() {
  std::array<std::string, 3> rows;
  for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = cp437FromUtf8(kSmallLogo[r]);
  return rows;
}

}  // namespace mervo
