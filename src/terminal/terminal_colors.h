#pragma once
// How the 16 colours of the PC text palette are put on a terminal: curses
// numbers its colours in the ANSI order (1 red, 4 blue) where the PC has
// 1 blue, 4 red. Pure logic, tested without a terminal.

#include <array>
#include <string>

namespace mervo {

enum class ColourDepth {
  None,     // monochrome: a coloured background shows as reverse video
  Eight,    // colours 8 to 15 as bold of 0 to 7
  Sixteen,  // all 16 foregrounds as colours of their own
};

ColourDepth chooseColourDepth(bool hasColours, int colours, int pairs);

// The curses (ANSI) colour number of PC colour 0 to 15.
int cursesColour(int pcColour);

// What one cell's colours become on the terminal.
struct CellStyle {
  int pair = 0;  // colour pair number (0 on a monochrome terminal)
  bool bold = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

// The terminal's own strings for attributes and colours (its terminfo
// entry's sgr0, bold, rev, and setaf and setab for each colour), for what
// the backend writes once curses has let go of the terminal. An empty
// string: the terminal has no such thing.
struct AttributeStrings {
  std::string reset, bold, reverse;
  std::array<std::string, 16> foreground;  // by curses colour number
  std::array<std::string, 8> background;
};

// Colour pairs of one terminal: one per foreground and background the
// depth can show (pair 1 upwards; when the terminal has exactly as many
// pairs as that, light grey on black takes pair 0, whose colours must then
// be set to it).
class ColourScheme {
 public:
  ColourScheme(ColourDepth depth, int pairs);
  ColourDepth depth() const { return depth_; }
  bool usesPairZero() const { return pairZero_; }
  // The number of pairs to define, 1 upwards (see pairColours).
  int pairCount() const;
  // The foreground and background (curses numbers) of pair `pair`.
  void pairColours(int pair, int& foreground, int& background) const;
  CellStyle style(int foreground, int background) const;
  // What sets a cell's colours on a terminal's normal screen, from the
  // terminal's own strings: a reset, then bold, reverse and the colours.
  std::string attributeText(int foreground, int background, const AttributeStrings& strings) const;

 private:
  static int pairCountFor(ColourDepth depth);
  int combination(int foreground, int background) const;
  ColourDepth depth_;
  bool pairZero_;
};

}  // namespace mervo
