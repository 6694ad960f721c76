#include "web/code_page.h"

#include <gtest/gtest.h>

#include "base/run_error.h"
#include "testing/run_error_checks.h"
#include "testing/web_page_entries.h"

namespace mervo {
namespace {

TEST(CodePageTest, ConvertsEachDosCodePageByItsOwnTable) {
  struct Case {
    std::string_view page, bytes, utf8;
  } cases[] = {
      // Box drawing, accents and block characters of code page 437.
      {"437", "\x8E\x94\x81 \xC9\xCD\xBB \xDB\xB0 \xE1",
       "\xC3\x84\xC3\xB6\xC3\xBC \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 "
       "\xE2\x96\x88\xE2\x96\x91 \xC3\x9F"},
      // 850 puts accented capitals where 437 has box drawing.
      {"850", "\xB5\xD2\xE5", "\xC3\x81\xC3\x8A\xC3\x95"},
      // 852: the Baltic and Central European letters.
      {"852", "\xA5\xD8\xE7", "\xC4\x85\xC4\x9B\xC5\xA1"},
      // 866: Cyrillic.
      {"866", "\x8F\xA5\xAB\xA2\xA0\xAD\xA5", "\xD0\x9F\xD0\xB5\xD0\xBB\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xB5"},
      {"CP866", "\x8F", "\xD0\x9F"},
      {"437", "plain ASCII <&>", "plain ASCII <&>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + std::string(c.bytes));
    EXPECT_EQ(CodePage::named(c.page).toUtf8(c.bytes), c.utf8);
  }
}

TEST(CodePageTest, ControlBytesShowAsThePcGlyphsInEveryCodePage) {
  for (std::string_view page : {"437", "850", "852", "866"}) {
    SCOPED_TRACE(page);
    const CodePage codePage = CodePage::named(page);
    // NUL as a blank, 0x01 a smiley, 0x1B an arrow, 0x7F the house.
    EXPECT_EQ(codePage.toUtf8(std::string_view("Broken\x01\x00\x1B\x7F", 10)),
              "Broken\xE2\x98\xBA \xE2\x86\x90\xE2\x8C\x82");
    for (int byte = 0; byte < 256; ++byte) {
      const std::string utf8 = codePage.toUtf8(std::string(1, static_cast<char>(byte)));
      SCOPED_TRACE(byte);
      ASSERT_FALSE(utf8.empty());
      const auto first = static_cast<unsigned char>(utf8[0]);
      EXPECT_FALSE(first < 0x20 || first == 0x7F) << "a raw control";
      EXPECT_FALSE(first == 0xC2 && static_cast<unsigned char>(utf8[1]) < 0xA0) << "a raw C1 control";
    }
  }
}

TEST(CodePageTest, ByteTheCodePageLeavesUndefinedShowsAsReplacement) {
  // Windows-1252 has no character at 0x81; 0x85 would be a C1 control in
  // ISO 8859-1.
  EXPECT_EQ(CodePage::named("CP1252").toUtf8("a\x81z"), "a\xEF\xBF\xBDz");
  EXPECT_EQ(CodePage::named("ISO-8859-1").toUtf8("\x85\xE9"), "\xEF\xBF\xBD\xC3\xA9");
}

TEST(CodePageTest, RefusesWhatIconvCannotTakeByteByByte) {
  for (std::string_view page : {"", "4370", "klingon", "UTF-8", "SHIFT_JIS", "UTF-16", "IBM037"}) {
    SCOPED_TRACE(page);
    try {
      CodePage::named(page);
      ADD_FAILURE() << "accepted";
    } catch (const RunError& error) {
      EXPECT_EQ(error.number(), kIllegalCall);
      EXPECT_NE(detailOf(error).find("codepage " + std::string(page) + " in mervo.ini"), std::string::npos)
          << detailOf(error);
      EXPECT_EQ(error.facts().path, "mervo.ini");
    }
  }
}

}  // namespace
}  // namespace mervo
