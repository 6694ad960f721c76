#include "web/web_page_file.h"

#include <gtest/gtest.h>

#include "files/memory_file_system.h"
#include "web/web_page_testing.h"

namespace mervo {
namespace {

TEST(WebPageFileTest, ReplacesThePageWhole) {
  MemoryFileSystem fs;
  fs.addDirectory("/www");
  fs.addFile("/www/top.html", "old page");
  WebSettings settings;
  settings.page = "/www/top.html";
  writeWebPage(fs, settings, "<!DOCTYPE html>new");
  EXPECT_EQ(fs.contents("/www/top.html"), "<!DOCTYPE html>new");
  EXPECT_EQ(fs.openOutputs(), 0);
}

TEST(WebPageFileTest, FailureKeepsTheOldPageAndSaysTheListsAreCurrent) {
  struct Case {
    int number;
    bool atCommit;
    std::string_view reason;
  } cases[] = {{kDiskFull, false, "the disk is full"},
               {kPathFileAccessError, false, "access was refused"},
               {kPermissionDenied, true, "access was refused"},
               {kDiskMediaError, true, "error 72"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    MemoryFileSystem fs;
    fs.addDirectory("/www");
    fs.addFile("/www/top.html", "old page");
    if (c.atCommit) {
      fs.failCommit("/www/top.html", c.number);
    } else if (c.number == kDiskFull) {
      fs.diskFullAfter(3);
    } else {
      fs.failCreate("/www/top.html", c.number);
    }
    WebSettings settings;
    settings.page = "/www/top.html";
    const auto error = web_test::failureOf([&] { writeWebPage(fs, settings, "<!DOCTYPE html>new"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), c.number);
    EXPECT_EQ(error->facts().path, "/www/top.html");
    const std::string& words = error->facts().words;
    EXPECT_NE(words.find("The web page /www/top.html (page in mervo.ini) could not be written (" +
                         std::string(c.reason) + ")"),
              std::string::npos)
        << words;
    EXPECT_NE(words.find("The nine list files are written and current."), std::string::npos);
    EXPECT_EQ(fs.contents("/www/top.html"), "old page");
    EXPECT_EQ(fs.files().size(), 1u) << "a temporary file left behind";
  }
}

}  // namespace
}  // namespace mervo
