/*
 * Checks the UTF-8 reader and writer against each other and against fixed bytes, then feeds the
 * reader malformed input.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace mervo {
namespace {

// Every length, both ways: what is written reads back as the same code.
TEST(Utf8, WritesAndReadsEachLength) {
  // Includes the last code of lengths 1, 2 and 4: 0x7F, 0x7FF and 0x10FFFF.
  const std::pair<char32_t, std::string_view> cases[] = {
      {U'A', "A"},
      {0x7F, "\x7F"},
      {0xC4, "\xC3\x84"},
      {0x7FF, "\xDF\xBF"},
      {0x2502, "\xE2\x94\x82"},
      {0xFFFD, "\xEF\xBF\xBD"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& [code, bytes] : cases) {
    SCOPED_TRACE(static_cast<unsigned>(code));
    std::string written;
    appendUtf8(written, code);
    EXPECT_EQ(written, bytes);
    // The neighbours check that decoding starts at the given offset and stops before the 'y'.
    const std::string text = "x" + written + "y";
    const auto read = decodeUtf8(text, 1);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->code, code);
    EXPECT_EQ(read->length, bytes.size());
  }
}

TEST(Utf8, RefusesWhatIsNotUtf8) {
  // Covers stray continuation bytes, missing ones, overlong forms, a surrogate, and F4 90 80 80,
  // which would be 0x110000.
  for (std::string_view bad :
       {"\x80", "\xBF", "\xC3", "\xC3x", "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xE2\x94", "\xED\xA0\x80",
        "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(bad)));
    EXPECT_FALSE(decodeUtf8(bad, 0));
  }
  EXPECT_FALSE(decodeUtf8("a", 1));  // past the end
}

}  // namespace
}  // namespace mervo
