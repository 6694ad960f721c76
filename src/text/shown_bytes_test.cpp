#include "text/shown_bytes.h"

#include <gtest/gtest.h>

namespace mervo {
namespace {

TEST(ShownBytes, ControlBytesAndBrokenCharactersAreWrittenAsHex) {
  struct Case {
    std::string_view bytes, shown;
  } cases[] = {
      {"/srv/tornado", "/srv/tornado"},
      {"\x1b[2J", "\\x1B[2J"},
      {std::string_view("a\0b", 3), "a\\x00b"},
      {"bell\a tab\t cr\r del\x7f", "bell\\x07 tab\\x09 cr\\x0D del\\x7F"},
      // Lines stay lines.
      {"one\ntwo\n", "one\ntwo\n"},
      // UTF-8 letters pass; C1 controls, even well formed, do not.
      {"M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x98\x80", "M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"\xc2\x9b"
       "2J",
       "\\xC2\\x9B2J"},
      {"\x9b"
       "2J",
       "\\x9B2J"},
      // Bytes of the DOS code page, overlong forms, surrogates, a cut end.
      {"\x8e\x99", "\\x8E\\x99"},
      {"\xc0\xaf", "\\xC0\\xAF"},
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"ab\xe2\x82", "ab\\xE2\\x82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(shownBytes(c.bytes), c.shown);
  }
}

TEST(ShownBytes, InsideOneLineTheLineEndIsWrittenAsHexToo) {
  EXPECT_EQ(shownInLine("3\n4"), "3\\x0A4");
  EXPECT_EQ(shownInLine("\x1b[2J M\xc3\xbcller \xff"), "\\x1B[2J M\xc3\xbcller \\xFF");
}

}  // namespace
}  // namespace mervo
