#include "terminal/terminal_colors.h"

namespace mervo {

namespace {

constexpr int kBackgrounds = 8;
constexpr int kLightGreyOnBlack = 7 * kBackgrounds + 0;

}  // namespace

ColourDepth chooseColourDepth(bool hasColours, int colours, int pairs) {
  if (!hasColours) return ColourDepth::None;
  if (colours >= 16 && pairs >= 16 * kBackgrounds) return ColourDepth::Sixteen;
  if (colours >= 8 && pairs >= 8 * kBackgrounds) return ColourDepth::Eight;
  return ColourDepth::None;
}

int cursesColour(int pcColour) {
  // PC: blue, green, red as bits 0, 1, 2; ANSI: red, green, blue.
  const int low = pcColour & 7;
  // Bits 0 and 2 trade places and bit 1 stays: PC 3 (011) becomes 6 (110). The bright bit is
  // carried over below, so 12 becomes 9.
  const int ansi = ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2);
  return (pcColour & 8) | ansi;
}

ColourScheme::ColourScheme(ColourDepth depth, int pairs)
    : depth_(depth), pairZero_(depth != ColourDepth::None && pairs <= pairCountFor(depth)) {}

int ColourScheme::pairCountFor(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Sixteen:
      return 16 * kBackgrounds;
    case ColourDepth::Eight:
      return 8 * kBackgrounds;
    case ColourDepth::None:
      break;
  }
  return 0;
}

int ColourScheme::pairCount() const {
  return pairCountFor(depth_) - (pairZero_ ? 1 : 0);
}

// Foreground, then background, as COLOR takes them everywhere.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
int ColourScheme::combination(int foreground, int background) const {
  const int fg = depth_ == ColourDepth::Sixteen ? (foreground & 15) : (foreground & 7);
  return fg * kBackgrounds + (background & 7);
}

// Foreground, then background, as COLOR takes them everywhere.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void ColourScheme::pairColours(int pair, int& foreground, int& background) const {
  int c = pair - 1;
  // With pair 0 in use, combination c sits at pair c, except that 0 and 56 trade places: black on
  // black takes the number that light grey on black gave up. Pair 57 gives 57 / 8 = 7 on 57 % 8 =
  // 1.
  if (pairZero_) c = pair == kLightGreyOnBlack ? 0 : pair;
  foreground = cursesColour(c / kBackgrounds);
  background = cursesColour(c % kBackgrounds);
}

CellStyle ColourScheme::style(int foreground, int background) const {
  CellStyle style;
  if (depth_ == ColourDepth::None) {
    style.bold = foreground >= 8;
    style.reverse = (background & 7) != 0;
    return style;
  }
  style.bold = depth_ == ColourDepth::Eight && foreground >= 8;
  const int c = combination(foreground, background);
  style.pair = !pairZero_ ? c + 1 : c == kLightGreyOnBlack ? 0 : c == 0 ? kLightGreyOnBlack : c;
  return style;
}

std::string ColourScheme::attributeText(int foreground, int background,
                                        const AttributeStrings& strings) const {
  const CellStyle s = style(foreground, background);
  std::string text = strings.reset;
  if (s.bold) text += strings.bold;
  if (s.reverse) text += strings.reverse;
  if (depth_ != ColourDepth::None) {
    const int fg = depth_ == ColourDepth::Sixteen ? (foreground & 15) : (foreground & 7);
    text += strings.foreground[static_cast<std::size_t>(cursesColour(fg))];
    // The mask keeps the index below 8, the size of the background array.
    text += strings.background[static_cast<std::size_t>(cursesColour(background & 7))];
  }
  return text;
}

}  // namespace mervo
