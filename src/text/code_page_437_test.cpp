/*
 * Pins the code page table in both directions: chosen bytes against their known glyphs, then the
 * whole range for being unique and reversible. The text conversions are tested on top of that,
 * including a round trip through UTF-8 and the failure for a character without a byte.
 */
#include "text/code_page_437.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace mervo {
namespace {

TEST(CodePage437, DrawingCodesHaveTheirGlyphs) {
  struct Case {
    // An int, so that SCOPED_TRACE prints a number and not a raw character.
    int byte;
    char32_t glyph;
  } cases[] = {{4, U'\u2666'},    {0xB0, U'\u2591'}, {0xB2, U'\u2593'}, {0xB3, U'\u2502'}, {0xB4, U'\u2524'},
               {0xB8, U'\u2555'}, {0xBE, U'\u255B'}, {0xBF, U'\u2510'}, {0xC0, U'\u2514'}, {0xC1, U'\u2534'},
               {0xC2, U'\u252C'}, {0xC3, U'\u251C'}, {0xC4, U'\u2500'}, {0xCD, U'\u2550'}, {0xD4, U'\u2558'},
               {0xD5, U'\u2552'}, {0xD9, U'\u2518'}, {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xDC, U'\u2584'},
               {0xDF, U'\u2580'}, {'A', U'A'},       {0, U' '},         {0x8E, U'\u00C4'}, {0x7F, U'\u2302'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(c.byte)), c.glyph);
  }
}

TEST(CodePage437, EveryByteIsAPrintableGlyphAndMapsBack) {
  std::set<char32_t> seen;
  // Byte 0 is left out because it shows as a blank, the glyph byte 32 already has, so it could not
  // pass the uniqueness check.
  for (int byte = 1; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(byte));
    EXPECT_GE(glyph, U' ');
    EXPECT_NE(glyph, U'\x7F');
    EXPECT_TRUE(seen.insert(glyph).second);
    EXPECT_EQ(unicodeToCp437(glyph), byte);
  }
  EXPECT_EQ(unicodeToCp437(U'\u4E2D'), std::nullopt);
}

TEST(CodePage437, Utf8OfAText) {
  EXPECT_EQ(cp437ToUtf8("a\x04 \xB3"), "a\u2666 \u2502");
}

TEST(CodePage437, BytesOfAUtf8Text) {
  // One, two and three bytes of UTF-8 a character.
  EXPECT_EQ(cp437FromUtf8("a\u00C4\u2502\u2588 "), "a\x8E\xB3\xDB ");
  EXPECT_EQ(cp437FromUtf8(""), "");
  std::string every;
  for (int byte = 1; byte < 256; ++byte) every.push_back(static_cast<char>(byte));
  // Holds only because the text has no NUL, which would come back as a blank.
  EXPECT_EQ(cp437FromUtf8(cp437ToUtf8(every)), every);
  EXPECT_THROW(cp437FromUtf8("\u4E2D"), std::invalid_argument);
}

}  // namespace
}  // namespace mervo
