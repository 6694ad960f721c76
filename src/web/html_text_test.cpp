/*
 * Tables of inputs and exact results for the HTML text helpers, chosen around the edges where a
 * rule changes.
 */
#include "web/html_text.h"

#include <gtest/gtest.h>

namespace mervo {
namespace {

// A reference already in the text is escaped again, so that the page shows it as it was typed.
TEST(EscapeHtmlTest, EveryMarkupCharacterBecomesItsReference) {
  struct Case {
    std::string_view text, html;
  } cases[] = {
      {"Anna Berg", "Anna Berg"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"&amp;", "&amp;amp;"},
      {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
      {"a=\"x\" onmouseover=y", "a=&quot;x&quot; onmouseover=y"},
      {"\xE2\x98\xBA \xC3\xA9", "\xE2\x98\xBA \xC3\xA9"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(escapeHtml(c.text), c.html);
  }
}

TEST(TenthsTextTest, AWholeNumberHasNoPoint) {
  struct Case {
    std::int64_t tenths;
    std::string_view text;
  } cases[] = {{0, "0"}, {5, "0.5"}, {10, "1"}, {125, "12.5"}, {1000, "100"}, {3201, "320.1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tenths);
    EXPECT_EQ(tenthsText(c.tenths), c.text);
  }
}

// 999 and 1000 stand on either side of the first comma. INT64_MIN is there because its magnitude
// does not fit in an int64.
TEST(GroupedNumberTest, ThousandsAreGroupedSignKept) {
  struct Case {
    std::int64_t value;
    std::string_view text;
  } cases[] = {{0, "0"},
               {7, "7"},
               {999, "999"},
               {1000, "1,000"},
               {133120, "133,120"},
               {2147483647, "2,147,483,647"},
               {-5, "-5"},
               {-1234, "-1,234"},
               {INT64_MIN, "-9,223,372,036,854,775,808"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(groupedNumber(c.value), c.text);
  }
}

TEST(IsPlainUtf8Test, RefusesBrokenSequencesAndControls) {
  EXPECT_TRUE(isPlainUtf8("Pelvane BBS"));
  // Characters of two, three and four bytes.
  EXPECT_TRUE(isPlainUtf8("Vilni\xC5\xB3s \xE2\x95\x94 \xF0\x9F\x98\x80"));
  // The broken ones include a stray continuation byte, a character cut short, overlong forms, a
  // surrogate and a code above U+10FFFF. The last three are well-formed UTF-8 and fail only for
  // their control character.
  for (std::string_view bad : {"\x80", "Pelvane \x8E", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                               "\xF4\x90\x80\x80", "tab\there", "del\x7F", "\xC2\x85"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(isPlainUtf8(bad));
  }
}

}  // namespace
}  // namespace mervo
