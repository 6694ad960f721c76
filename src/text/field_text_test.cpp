/*
 * Runs fieldText over a table of values around the width of their field: shorter, equal, longer,
 * and fields of one or no cells.
 */
#include "text/field_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mervo {
namespace {

TEST(FieldTextTest, AValueThatFitsIsShownAsItIsALongerOneCutAndMarked) {
  struct Case {
    const char* name;
    std::string value;
    int width;
    std::string shown;
  };
  // In the longest case 42 cells hold the slash, 40 of the 59 letters and the mark.
  const std::vector<Case> cases = {
      {"empty", "", 8, ""},
      {"shorter, not padded", "abc", 8, "abc"},
      {"exactly the width", "ABCDEFGH", 8, "ABCDEFGH"},
      {"one too many", "ABCDEFGHI", 8, "ABCDEFG\xAF"},
      {"twelve in eight", "UPLOADERS123", 8, "UPLOADE\xAF"},
      {"code page bytes are cells like any other", "\x84\x94\x81\xE1\xB3\xC4\xDA\x8E\x99", 8,
       "\x84\x94\x81\xE1\xB3\xC4\xDA\xAF"},
      {"a mark byte in the value itself stays", "ab\xAF", 3, "ab\xAF"},
      {"sixty in forty-two", "/" + std::string(59, 'p'), 42, "/" + std::string(40, 'p') + "\xAF"},
      {"width one", "ab", 1, "\xAF"},
      {"width zero shows nothing", "ab", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shown = fieldText(c.value, c.width);
    EXPECT_EQ(shown, c.shown);
    // The cast needs widths of zero or more; a negative one would become a huge limit that no text
    // exceeds.
    EXPECT_LE(shown.size(), static_cast<std::size_t>(c.width));
  }
}

}  // namespace
}  // namespace mervo
