#include "web/web_settings.h"

#include <gtest/gtest.h>

#include "files/dos_name_file_system.h"
#include "settings/mervo_ini.h"
#include "testing/memory_file_system.h"
#include "testing/run_error_checks.h"
#include "testing/web_page_entries.h"

namespace mervo {
namespace {

using web_test::failureOf;

// The [web] settings of the text of a whole mervo.ini.
std::optional<WebSettings> webSettingsOf(std::string_view text) {
  // The temporary that parseMervoIni returns lives until parseWebSettings is done, and the result
  // keeps strings of its own, so nothing points back into it.
  return parseWebSettings(parseMervoIni(text).web);
}

TEST(WebSettingsTest, ReadsTheFourSettingsInAnyOrderAndForm) {
  struct Case {
    // The expected values stand in this order, json last; "437" is expected where the text has no
    // codepage key.
    std::string_view text, page, title, codePage, json;
  } cases[] = {
      {"[web]\npage = /var/www/bbs/top10.html\ntitle = Pelvane BBS\ncodepage = 852\n",
       "/var/www/bbs/top10.html", "Pelvane BBS", "852", ""},
      // DOS line ends, a byte order mark, comments, blank lines, ':'.
      {"\xEF\xBB\xBF; made by hand\r\n\r\n[web]\r\n# where\r\npage: top.html ; beside\r\n", "top.html", "",
       "437", ""},
      {"[web]\ncodepage=CP866\npage=mervo/index.html\njson = mervo/Top10.JSON\n", "mervo/index.html", "",
       "CP866", "mervo/Top10.JSON"},
      // Sections and keys in any case; values as written.
      {"[WEB]\nPage = /Srv/Top10.HTML\nTITLE = Pelvane # 1\nJson = /Srv/t.json\n", "/Srv/Top10.HTML",
       "Pelvane # 1", "437", "/Srv/t.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto settings = webSettingsOf(c.text);
    // The lines below dereference the optional, so the test has to end here when it is empty.
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->page, c.page);
    EXPECT_EQ(settings->title, c.title);
    EXPECT_EQ(settings->codePageName, c.codePage);
    EXPECT_EQ(settings->json, c.json);
  }
}

TEST(WebSettingsTest, NoPageMeansNoPage) {
  for (std::string_view text :
       {"", "; nothing yet\n", "[web]\n", "[web]\ntitle = Pelvane BBS\n", "[web]\npage =\n"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(webSettingsOf(text));
  }
}

TEST(WebSettingsTest, FaultsNameTheLineAndWhatIsWrong) {
  struct Case {
    std::string_view text, words;
  } cases[] = {
      {"[web]\npgae = /var/www/top.html\n", "mervo.ini line 2: \"pgae\" is not a setting mervo knows"},
      {"page = /var/www/top.html\n",
       "mervo.ini line 1: \"page\" stands before a [web], [history] or [metrics] heading"},
      {"[web]\npage = a.html\n[www]\npage = b.html\n",
       "mervo.ini line 3: section [www] is not one mervo knows"},
      {"[web]\npage = a.html\npage = b.html\n", "mervo.ini line 3: page is given a second time"},
      {"[web]\npage = /var/www/top\n  .html\n", "mervo.ini line 3: starts with a blank but is no setting"},
      {"[web]\npage = /var/www/\n", "mervo.ini line 2: page must name the HTML file"},
      {"[web]\npage = /var/www/top.html\njson = /var/www/\n",
       "mervo.ini line 3: json must name the JSON file"},
      {"[web]\n\njson = /var/www/top.json\n",
       "mervo.ini line 3: json is a copy of the page's figures; it needs a page"},
      {"[web]\npage /var/www/top.html\n", "mervo.ini line 2: is neither a [section] heading"},
      {"[web\npage = a.html\n", "mervo.ini line 1: is neither"},
      // The first fault in the file is the one told, of either kind.
      {"[web]\nnonsense\nbad = key\n", "mervo.ini line 2: is neither"},
      {"[web]\nbad = key\nnonsense\n", "mervo.ini line 2: \"bad\" is not a setting"},
      {std::string_view("[web]\npage = a\0.html\n", 20), "mervo.ini line 2: holds a NUL byte"},
      {"[web]\ncodepage = 4370\npage = a.html\n",
       "codepage 4370 in mervo.ini is not one the C library's iconv knows"},
      {"[web]\ncodepage = UTF-8\n", "codepage UTF-8 in mervo.ini takes more than one byte per character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto error = failureOf([&] { webSettingsOf(c.text); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), kIllegalCall);
    EXPECT_EQ(error->facts().path, "mervo.ini");
    EXPECT_NE(detailOf(*error).find(c.words), std::string::npos) << detailOf(*error);
  }
}

TEST(WebSettingsTest, LongLinesAreTakenWhole) {
  // A page path may be as long as the system allows; no line is cut short.
  const std::string page = "/" + std::string(4000, 'x') + ".html";
  for (std::string_view end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(end.size());
    const auto settings =
        webSettingsOf("[web]\ntitle = t" + std::string(end) + "page = " + page + std::string(end));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->page, page);
    // A "\r" left over from a "\r\n" would show up here as part of the title.
    EXPECT_EQ(settings->title, "t");
  }
}

TEST(WebSettingsTest, PageDirectoryMustExist) {
  MemoryFileSystem fs;
  fs.addDirectory("/www/bbs");
  fs.addDirectory("/bbs/mervo");
  // Relative pages start from here: "mervo/top.html" needs /bbs/mervo, and "top.html" only /bbs
  // itself.
  fs.changeDirectory("/bbs");
  WebSettings settings;
  for (std::string_view page : {"/www/bbs/top.html", "mervo/top.html", "top.html", "/top.html"}) {
    SCOPED_TRACE(page);
    settings.page = page;
    EXPECT_FALSE(failureOf([&] { checkPageDirectory(settings, fs); }));
  }
  settings.page = "/www/gone/top.html";
  const auto error = failureOf([&] { checkPageDirectory(settings, fs); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number(), kPathNotFound);
  EXPECT_EQ(error->facts().path, "/www/gone");
  // The role is filled in only when checkDirectoryOf builds a new error, which it does when the
  // file system's own has no words.
  EXPECT_EQ(error->facts().role, PathRole::PageDirectory);

  // The page is checked first, so it must pass again before a fault of the JSON path can be
  // reached.
  settings.page = "/www/bbs/top.html";
  settings.json = "data/top.json";
  const auto json = failureOf([&] { checkPageDirectory(settings, fs); });
  ASSERT_TRUE(json);
  // The directory is told as written, not as /bbs/data.
  EXPECT_EQ(json->facts().path, "data");
  EXPECT_EQ(json->facts().role, PathRole::JsonDirectory);
  settings.json = "mervo/top.json";
  EXPECT_FALSE(failureOf([&] { checkPageDirectory(settings, fs); }));
}

TEST(WebSettingsTest, TwoSpellingsOfThePageDirectoryAreNamedAsSuch) {
  MemoryFileSystem disk;
  disk.addDirectory("/bbs/mervo");
  disk.addDirectory("/bbs/MERVO");
  disk.changeDirectory("/bbs");
  DosNameFileSystem fs(disk);
  WebSettings settings;
  settings.page = "mervo/top.html";
  const auto error = failureOf([&] { checkPageDirectory(settings, fs); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number(), kPathFileAccessError);
  EXPECT_EQ(error->facts().kind, FailureKind::TwoSpellings);
  EXPECT_EQ(error->facts().spellings, (std::vector<std::string>{"MERVO", "mervo"}));
  EXPECT_EQ(error->facts().role, PathRole::None);
}

}  // namespace
}  // namespace mervo
