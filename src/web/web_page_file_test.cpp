/*
 * Covers the two writers that put finished bytes in place, on a file system in memory. One test
 * replaces a page. The other makes each writer fail in several ways through
 * FaultInjectingFileSystem, and checks both the error that comes out and what is left on the disk.
 */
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
  // The page and its JSON copy, each through its own writer.
  struct Output {
    // The path stands both in the settings and in the expected error, so a writer that took the
    // other's setting would be caught.
    const char* path;
    PathRole role;
    void (*write)(FileSystem&, const WebSettings&, std::string_view);
  } outputs[] = {{"/www/top.html", PathRole::Page, writeWebPage},
                 {"/www/top.json", PathRole::JsonCopy, writeJsonCopy}};
  for (const Output& output : outputs) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(output.path) + " " + std::to_string(c.number));
      // A new file system for each pair of output and fault, so neither files nor faults carry
      // over.
      MemoryFileSystem fs;
      fs.addDirectory("/www");
      fs.addFile(output.path, "old file");
      FaultInjectingFileSystem faulty(fs);
      // The fault strikes at one of three points: when the finished file is put in place, while
      // its bytes are written, or when it is created.
      if (c.atCommit) {
        faulty.failOn(FileOp::putInPlace, output.path, c.err);
      } else if (c.number == kDiskFull) {
        faulty.diskFullAfter(3);
      } else {
        faulty.failOn(FileOp::create, output.path, c.err);
      }
      WebSettings settings;
      settings.page = "/www/top.html";
      settings.json = "/www/top.json";
      const auto error = web_test::failureOf([&] { output.write(faulty, settings, "<!DOCTYPE html>new"); });
      ASSERT_TRUE(error);
      EXPECT_EQ(error->number(), c.number);
      EXPECT_EQ(error->facts().path, output.path);
      // The words, from the role, say that the lists are current.
      EXPECT_EQ(error->facts().role, output.role);
      EXPECT_EQ(error->facts().systemError, c.err);
      EXPECT_EQ(fs.contents(output.path), "old file");
      // The one file allowed is the old one, so a temporary file that outlived the failure would
      // make two.
      EXPECT_EQ(fs.files().size(), 1u) << "a temporary file left behind";
    }
  }
}

}  // namespace
}  // namespace mervo
