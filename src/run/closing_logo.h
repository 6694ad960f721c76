#pragma once
// The art of the closing screen: the big MERVO logo of rows 7 to 14 split
// into the layers it is drawn in, and the small MERVO logo of the panel.
// All bytes are code page 437.

#include <array>
#include <string>
#include <vector>

namespace mervo {

inline constexpr int kBigLogoTop = 7;
inline constexpr int kBigLogoBottom = 14;

// A run of bytes drawn at one place of the screen.
struct LogoPiece {
  int row;
  int column;
  std::string bytes;
  bool operator==(const LogoPiece&) const = default;
};

struct BigLogoLayers {
  // Rows 8 to 14 in full: the letters' sides and corners, blanks elsewhere.
  std::array<std::string, kBigLogoBottom - kBigLogoTop> skeleton;
  // Row 7 in full: the top edge of every letter.
  std::string topEdge;
  // Upward-facing edges of rows 8 to 12 and downward-facing ones of rows 9
  // to 14, each with its corners.
  std::vector<LogoPiece> lightEdges;
  std::vector<LogoPiece> shadowEdges;
  // The insides of the letters on rows 8 to 13, still to be given the fill
  // byte and colours of their band.
  std::vector<LogoPiece> insides;
};

BigLogoLayers bigLogoLayers();

// Rows 16 to 18 of the panel from column 5: 20 bytes each.
std::array<std::string, 3> smallLogoRows();

}  // namespace mervo
