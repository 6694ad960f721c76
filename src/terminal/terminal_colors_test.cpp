#include "terminal/terminal_colors.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "testing/marker_attributes.h"

namespace mervo {
namespace {

TEST(TerminalColours, PcColoursInCursesOrder) {
  // PC: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey;
  // curses: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) {
    SCOPED_TRACE(pc);
    EXPECT_EQ(cursesColour(pc), expected[pc]);
  }
}

TEST(TerminalColours, DepthFollowsTheTerminal) {
  EXPECT_EQ(chooseColourDepth(true, 256, 65536), ColourDepth::Sixteen);
  EXPECT_EQ(chooseColourDepth(true, 16, 256), ColourDepth::Sixteen);
  EXPECT_EQ(chooseColourDepth(true, 16, 128), ColourDepth::Sixteen);
  EXPECT_EQ(chooseColourDepth(true, 16, 64), ColourDepth::Eight);  // too few pairs for 16 x 8
  EXPECT_EQ(chooseColourDepth(true, 8, 64), ColourDepth::Eight);   // linux, screen
  EXPECT_EQ(chooseColourDepth(true, 8, 63), ColourDepth::None);
  EXPECT_EQ(chooseColourDepth(false, 8, 64), ColourDepth::None);
}

// Every foreground and background gets a pair of its own whose colours are
// what the PC shows; light grey on black takes pair 0 only when the pairs
// are exactly enough.
TEST(TerminalColours, EveryCombinationHasItsOwnPair) {
  const struct {
    ColourDepth depth;
    int pairs;
    int foregrounds;
    bool pairZero;
  } cases[] = {
      {ColourDepth::Sixteen, 65536, 16, false},
      {ColourDepth::Sixteen, 128, 16, true},
      {ColourDepth::Eight, 64, 8, true},
      {ColourDepth::Eight, 256, 8, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pairs);
    ColourScheme scheme(c.depth, c.pairs);
    EXPECT_EQ(scheme.usesPairZero(), c.pairZero);
    EXPECT_EQ(scheme.pairCount(), c.foregrounds * 8 - (c.pairZero ? 1 : 0));
    std::set<int> used;
    for (int fg = 0; fg < c.foregrounds; ++fg) {
      for (int bg = 0; bg < 8; ++bg) {
        const CellStyle style = scheme.style(fg, bg);
        EXPECT_TRUE(used.insert(style.pair).second) << fg << " on " << bg;
        EXPECT_LT(style.pair, c.pairs);
        EXPECT_FALSE(style.bold);
        EXPECT_FALSE(style.reverse);
        if (style.pair == 0) {
          EXPECT_EQ(std::make_pair(fg, bg), std::make_pair(7, 0));
          continue;
        }
        EXPECT_LE(style.pair, scheme.pairCount());
        int foreground = -1, background = -1;
        scheme.pairColours(style.pair, foreground, background);
        EXPECT_EQ(foreground, cursesColour(fg));
        EXPECT_EQ(background, cursesColour(bg));
      }
    }
  }
}

TEST(TerminalColours, BrightForegroundsOnEightColours) {
  ColourScheme scheme(ColourDepth::Eight, 64);
  EXPECT_EQ(scheme.style(9, 1), (CellStyle{scheme.style(1, 1).pair, true, false}));   // light blue on blue
  EXPECT_EQ(scheme.style(15, 7), (CellStyle{scheme.style(7, 7).pair, true, false}));  // white on light grey
  EXPECT_EQ(scheme.style(8, 0), (CellStyle{scheme.style(0, 0).pair, true, false}));   // dark grey on black
  ColourScheme sixteen(ColourDepth::Sixteen, 256);
  EXPECT_FALSE(sixteen.style(15, 7).bold);
  EXPECT_NE(sixteen.style(15, 7).pair, sixteen.style(7, 7).pair);
}

TEST(TerminalColours, MonochromeShowsColouredBackgroundsReversed) {
  ColourScheme scheme(ColourDepth::None, 0);
  EXPECT_EQ(scheme.style(7, 0), (CellStyle{0, false, false}));
  EXPECT_EQ(scheme.style(1, 3), (CellStyle{0, false, true}));  // blue on cyan: the editors' mark
  EXPECT_EQ(scheme.style(15, 1), (CellStyle{0, true, true}));
  EXPECT_EQ(scheme.style(14, 0), (CellStyle{0, true, false}));
}

TEST(TerminalColours, AttributesForThePrintedScreenFromTheTerminalsStrings) {
  const AttributeStrings strings = markerAttributeStrings();
  const struct {
    ColourDepth depth;
    int pairs, foreground, background;
    std::string text;
  } cases[] = {
      {ColourDepth::Sixteen, 256, 7, 0, "{0}{f7}{b0}"},
      {ColourDepth::Sixteen, 256, 1, 3, "{0}{f4}{b6}"},  // blue on cyan, in curses numbers
      {ColourDepth::Sixteen, 256, 14, 4, "{0}{f11}{b1}"},
      {ColourDepth::Sixteen, 256, 8, 0, "{0}{f8}{b0}"},
      {ColourDepth::Eight, 64, 14, 4, "{0}{B}{f3}{b1}"},  // bright as bold
      {ColourDepth::Eight, 64, 6, 0, "{0}{f3}{b0}"},
      {ColourDepth::None, 0, 15, 3, "{0}{B}{R}"},
      {ColourDepth::None, 0, 7, 0, "{0}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ColourScheme(c.depth, c.pairs).attributeText(c.foreground, c.background, strings), c.text);
  }
  EXPECT_EQ(ColourScheme(ColourDepth::Sixteen, 256).attributeText(12, 1, AttributeStrings{}), "");
}

}  // namespace
}  // namespace mervo
