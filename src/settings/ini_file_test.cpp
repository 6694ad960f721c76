#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/run_error_checks.h"

namespace mervo {
namespace {

// The settings as "section/key=value@line", one after another.
std::string shapeOf(std::string_view bytes) {
  // The check finds nothing wrong, so a failure from here can only be the reader's own.
  std::string shape;
  for (const IniSetting& setting :
       readIniSettings(bytes, "mervo.ini", [](const IniSetting&) { return ""; })) {
    // The bar goes between settings only; a text without settings gives an empty string.
    if (!shape.empty()) shape += '|';
    shape += setting.section + "/" + setting.key + "=" + setting.value + "@" + std::to_string(setting.line);
  }
  return shape;
}

TEST(IniFileTest, EveryLineIsTakenWhole) {
  struct Case {
    std::string_view bytes, shape;
  } cases[] = {
      {"[web]\npage = a.html\n", "web/page=a.html@2"},
      // A CR alone ends a line, also in a file of mixed line ends; CR LF is one.
      {"[web]\rpage = a.html\rtitle = x\r", "web/page=a.html@2|web/title=x@3"},
      {"[web]\r\npage = top10.html\rtitle = x\n", "web/page=top10.html@2|web/title=x@3"},
      {"\r\n\r\n[web]\r\n\r\npage=a\r\n", "web/page=a@5"},
      {"[web]\n\rpage = a\n", "web/page=a@3"},
      {"[web]\npage = a", "web/page=a@2"},
      // Comments on lines of their own and after a blank in a value or a heading.
      {"; c\n# c\n[web] ; the page\npage = a ; note\ntitle = a;b # c\n", "web/page=a@4|web/title=a;b # c@5"},
      {"[web]# note\npage = a\n", "web/page=a@2"},
      // Headings and keys in any case; values as written.
      {"[WeB]\nPAGE = A.Html\n[History]\nKeep_Days = 9\n", "web/page=A.Html@2|history/keep_days=9@4"},
      {"\xEF\xBB\xBF[web]\ntitle = \x8E\xFF\n", "web/title=\x8E\xFF@2"},
      // Blanks and tabs around the parts; an indented setting is a setting.
      {"\t[ web ]\t\n  page\t=\t a \n", "web/page=a@2"},
      {"[web]\ntitle: a = b\npage = x:y\n", "web/title=a = b@2|web/page=x:y@3"},
      {"[web]\npage =\n", "web/page=@2"},
      {"page = a\n[web]\n", "/page=a@1"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(shapeOf(c.bytes), c.shape);
  }
}

TEST(IniFileTest, ALineNotTakenWholeIsRefusedWithItsNumber) {
  struct Case {
    std::string_view bytes, words;
  } cases[] = {
      {"[web] page = mervo/top10.html\n", "mervo.ini line 1: holds more after the [web] heading"},
      {"[web] page = x\rtitle = y\r", "mervo.ini line 1: holds more after the [web] heading"},
      {std::string_view("[web]\npage = a\0b\n", 16),
       "mervo.ini line 2: holds a NUL byte; it must be plain text."},
      {"[web]\ntitle = a\x1B[31mb\n", "mervo.ini line 2: holds the control byte 0x1B"},
      {"[web]\r\n\r\ntitle = a\x7F\r\n", "mervo.ini line 3: holds the control byte 0x7F"},
      {"; \x01\n", "mervo.ini line 1: holds the control byte 0x01"},
      {"[web]\ntitle = a\tb\n", "mervo.ini line 2: holds a tab in the value of title"},
      // Values do not go on over lines.
      {"[web]\npage = /a\n  .html\n", "mervo.ini line 3: starts with a blank but is no setting"},
      {"[web]\npage = /a\n\t.html\n", "mervo.ini line 3: starts with a blank"},
      {"[web\n", "mervo.ini line 1: is neither a [section] heading"},
      {"[ ]\n", "mervo.ini line 1: is neither"},
      {"[web]\npage /x\n", "mervo.ini line 2: is neither"},
      {"[web]\n= x\n", "mervo.ini line 2: is neither"},
      {"[web]\nmy page = x\n", "mervo.ini line 2: is neither"},
      {"[web]\r\ntitle = x\r\rbad\r\n", "mervo.ini line 4: is neither"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const auto error = failureOf([&] { shapeOf(c.bytes); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), kIllegalCall);
    EXPECT_EQ(error->facts().path, "mervo.ini");
    EXPECT_NE(detailOf(*error).find(c.words), std::string::npos) << detailOf(*error);
  }
}

TEST(IniFileTest, TheCheckSeesHeadingsAndSettingsInFileOrderAndTheFirstFaultIsTold) {
  std::vector<std::string> asked;
  const auto check = [&asked](const IniSetting& setting) {
    asked.push_back(setting.section + "/" + setting.key + "@" + std::to_string(setting.line));
    return setting.key == "bad" ? std::string("no bad here") : std::string();
  };
  const auto error =
      failureOf([&] { readIniSettings("[a]\nx = 1\n[b]\nbad = 2\nnonsense\n", "f.ini", check); });
  ASSERT_TRUE(error);
  EXPECT_EQ(detailOf(*error), "f.ini line 4: no bad here.");
  EXPECT_EQ(error->facts().kind, FailureKind::IniLine);
  EXPECT_EQ(error->facts().path, "f.ini");
  EXPECT_EQ(error->facts().count, 4);
  EXPECT_EQ(error->facts().detail, "no bad here");
  EXPECT_EQ(asked, (std::vector<std::string>{"a/@1", "a/x@2", "b/@3", "b/bad@4"}));

  // A fault of the reader on an earlier line comes first.
  asked.clear();
  const auto first = failureOf([&] { readIniSettings("[a]\nnonsense\nbad = 2\n", "f.ini", check); });
  ASSERT_TRUE(first);
  EXPECT_NE(detailOf(*first).find("f.ini line 2: is neither"), std::string::npos);
  EXPECT_EQ(asked, (std::vector<std::string>{"a/@1"}));
}

}  // namespace
}  // namespace mervo
