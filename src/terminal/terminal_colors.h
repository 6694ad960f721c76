#pragma once
// How the 16 colours of the PC text palette are put on a terminal: curses
// numbers its colours in the ANSI order (1 red, 4 blue) where the PC has
// 1 blue, 4 red. Pure logic, tested without a terminal.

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
  // The attribute text of a cell's colours for a terminal's normal screen,
  // in ANSI SGR form ("\x1b[0;1;34;46m").
  std::string sgr(int foreground, int background) const;

 private:
  static int pairCountFor(ColourDepth depth);
  int combination(int foreground, int background) const;
  ColourDepth depth_;
  bool pairZero_;
};

}  // namespace mervo
