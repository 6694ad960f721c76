#include "terminal/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <string_view>

namespace mervo {
namespace {

TEST(PlainGlyphs, EveryByteBecomesPrintable) {
  constexpr std::string_view acsLetters = "`afgjklmnqtuvwxyz{|}~,+.-0";
  // An int, since a std::uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const PlainGlyph glyph = plainGlyph(static_cast<std::uint8_t>(byte));
    EXPECT_GE(glyph.ascii, 32);
    EXPECT_LE(glyph.ascii, 126);
    if (glyph.acs != 0) {
      EXPECT_NE(acsLetters.find(glyph.acs), std::string_view::npos);
    }
  }
}

TEST(PlainGlyphs, DrawingsUseTheLineSet) {
  // Bytes at the ends of a table show a slip by one: 0x7F reads index 0 of the letters, 0xDF index
  // 47 of the boxes.
  const struct {
    int byte;
    char acs;
    char ascii;
  } cases[] = {
      {'A', 0, 'A'},    {' ', 0, ' '},    {0, 0, ' '},      {4, '`', '*'},     // diamond
      {0xB0, 'a', '#'}, {0xB2, 'a', '#'}, {0xB3, 'x', '|'}, {0xBA, 'x', '|'},  // shades, verticals
      {0xC4, 'q', '-'}, {0xCD, 'q', '='}, {0xDA, 'l', '+'}, {0xBF, 'k', '+'},  // horizontals, corners
      {0xC0, 'm', '+'}, {0xD9, 'j', '+'}, {0xD5, 'l', '+'}, {0xB8, 'k', '+'},
      {0xD4, 'm', '+'}, {0xBE, 'j', '+'}, {0xC3, 't', '+'}, {0xB4, 'u', '+'},  // tees
      {0xC1, 'v', '+'}, {0xC2, 'w', '+'}, {0xC5, 'n', '+'}, {0xCE, 'n', '+'},
      {0xDB, '0', '#'}, {0xDC, '0', '#'}, {0xDF, '0', '#'},                    // blocks
      {0x82, 0, 'e'},   {0x9A, 0, 'U'},   {0xE1, 0, 'B'},   {0xF8, 'f', 'o'},  // letters, degree
      {0xF1, 'g', '+'}, {0x7F, 0, '^'},   {0xFF, 0, ' '},   {0x1B, ',', '<'},  // arrow left
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte);
    const PlainGlyph glyph = plainGlyph(static_cast<std::uint8_t>(c.byte));
    EXPECT_EQ(glyph.acs, c.acs);
    EXPECT_EQ(glyph.ascii, c.ascii);
  }
}

}  // namespace
}  // namespace mervo
