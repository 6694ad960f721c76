#include "web/web_page_file.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/web_page_entries.h"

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

TEST(WebPageFileTest, FailureKeepsTheOldPageAndNamesThePage) {
  struct Case {
    int number;
    bool atCommit;
    int err;
  } cases[] = {{kDiskFull, false, ENOSPC},
               {kPathFileAccessError, false, EACCES},
               {kPermissionDenied, true, EBUSY},
               {kDeviceIoError, true, EIO}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    MemoryFileSystem fs;
    fs.addDirectory("/www");
    fs.addFile("/www/top.html", "old page");
    FaultInjectingFileSystem faulty(fs);
    if (c.atCommit) {
      faulty.failOn(FileOp::putInPlace, "/www/top.html", c.err);
    } else if (c.number == kDiskFull) {
      faulty.diskFullAfter(3);
    } else {
      faulty.failOn(FileOp::create, "/www/top.html", c.err);
    }
    WebSettings settings;
    settings.page = "/www/top.html";
    const auto error = web_test::failureOf([&] { writeWebPage(faulty, settings, "<!DOCTYPE html>new"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), c.number);
    EXPECT_EQ(error->facts().path, "/www/top.html");
    // The words, from the role, say that the lists are current.
    EXPECT_EQ(error->facts().role, PathRole::Page);
    EXPECT_EQ(error->facts().systemError, c.err);
    EXPECT_EQ(fs.contents("/www/top.html"), "old page");
    EXPECT_EQ(fs.files().size(), 1u) << "a temporary file left behind";
  }
}

}  // namespace
}  // namespace mervo
