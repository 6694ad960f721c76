#include "web/web_settings.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "base/run_error_testing.h"
#include "files/dos_name_file_system.h"
#include "files/fault_injecting_file_system_for_tests.h"
#include "files/memory_file_system.h"
#include "web/web_page_testing.h"

namespace mervo {
namespace {

using web_test::failureOf;

TEST(WebSettingsTest, ReadsTheThreeSettingsInAnyOrderAndForm) {
  struct Case {
    std::string_view text, page, title, codePage;
  } cases[] = {
      {"[web]\npage = /var/www/bbs/top10.html\ntitle = Pelvane BBS\ncodepage = 852\n",
       "/var/www/bbs/top10.html", "Pelvane BBS", "852"},
      // DOS line ends, a byte order mark, comments, blank lines, ':'.
      {"\xEF\xBB\xBF; made by hand\r\n\r\n[web]\r\n# where\r\npage: top.html ; beside\r\n", "top.html", "",
       "437"},
      {"[web]\ncodepage=CP866\npage=mervo/index.html\n", "mervo/index.html", "", "CP866"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto settings = parseWebSettings(c.text);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->page, c.page);
    EXPECT_EQ(settings->title, c.title);
    EXPECT_EQ(settings->codePageName, c.codePage);
  }
}

TEST(WebSettingsTest, NoPageMeansNoPage) {
  for (std::string_view text :
       {"", "; nothing yet\n", "[web]\n", "[web]\ntitle = Pelvane BBS\n", "[web]\npage =\n"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parseWebSettings(text));
  }
}

TEST(WebSettingsTest, FaultsNameTheLineAndWhatIsWrong) {
  struct Case {
    std::string_view text, words;
  } cases[] = {
      {"[web]\npgae = /var/www/top.html\n", "mervo.ini line 2: \"pgae\" is not a setting mervo knows"},
      {"page = /var/www/top.html\n", "mervo.ini line 1: \"page\" stands before the [web] heading"},
      {"[web]\npage = a.html\n[www]\npage = b.html\n",
       "mervo.ini line 4: section [www] is not one mervo knows"},
      {"[web]\npage = a.html\npage = b.html\n", "mervo.ini line 3: page is given a second time"},
      {"[web]\npage = /var/www/top\n  .html\n", "mervo.ini line 3: page is given a second time"},
      {"[web]\npage = /var/www/\n", "mervo.ini line 2: page must name the HTML file"},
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
    const auto error = failureOf([&] { parseWebSettings(c.text); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), kIllegalCall);
    EXPECT_EQ(error->facts().path, "mervo.ini");
    EXPECT_NE(error->facts().words.find(c.words), std::string::npos) << error->facts().words;
  }
}

TEST(WebSettingsTest, LineTooLongForTheReaderIsTold) {
  const std::string page(190, 'x');
  EXPECT_TRUE(parseWebSettings("[web]\npage = " + page.substr(0, 180) + "\r\n"));
  const auto error = failureOf([&] { parseWebSettings("[web]\ntitle = t\npage = " + page + "\n"); });
  ASSERT_TRUE(error);
  EXPECT_NE(error->facts().words.find("mervo.ini line 3: is longer than 196 characters"), std::string::npos);
}

TEST(WebSettingsTest, LoadsFromTheCurrentDirectoryAndAMissingFileIsNoPage) {
  MemoryFileSystem fs;
  fs.addDirectory("/start");
  fs.changeDirectory("/start");
  EXPECT_FALSE(loadWebSettings(fs));
  fs.addFile("/start/mervo.ini", "[web]\npage = /www/top.html\n");
  const auto settings = loadWebSettings(fs);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->page, "/www/top.html");

  FaultInjectingFileSystem faulty(fs);
  faulty.failOn(FileOp::readFile, "mervo.ini", EBUSY);
  EXPECT_EQ(errorOf([&] { loadWebSettings(faulty); }), kPermissionDenied);
}

TEST(WebSettingsTest, PageDirectoryMustExist) {
  MemoryFileSystem fs;
  fs.addDirectory("/www/bbs");
  fs.addDirectory("/bbs/mervo");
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
  EXPECT_EQ(error->facts().role, PathRole::PageDirectory);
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
  EXPECT_NE(error->facts().words.find("MERVO"), std::string::npos);
  EXPECT_EQ(error->facts().role, PathRole::None);
}

}  // namespace
}  // namespace mervo
