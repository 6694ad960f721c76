/*
 * Checks the failures MemoryFileSystem can be told to produce, a disk that fills up and a refused
 * commit, and that the old contents survive both.
 */
#include "platform/memory_file_system.h"

#include <gtest/gtest.h>

#include "run/run_error_testing.h"

namespace mervo {
namespace {

TEST(MemoryFileSystem, FailedWriteIsNeverCommitted) {
  MemoryFileSystem fs;
  fs.addFile("/bbs/users.lst", "old");
  // "card" uses up all four bytes, so the next write fails and commit() repeats that error.
  fs.diskFullAfter(4);
  auto file = fs.create("/bbs/users.lst");
  file->write("card");
  EXPECT_EQ(errorOf([&] { file->write("more"); }), kDiskFull);
  EXPECT_EQ(errorOf([&] { file->commit(); }), kDiskFull);
  EXPECT_EQ(fs.contents("/bbs/users.lst"), "old");
  EXPECT_EQ(fs.openOutputs(), 1);
  file.reset();
  EXPECT_EQ(fs.openOutputs(), 0);
}

TEST(MemoryFileSystem, InjectedCommitFailureKeepsTheOldContents) {
  MemoryFileSystem fs;
  fs.addFile("/bbs/stat.lst", "old");
  fs.changeDirectory("/bbs");
  fs.failCommit("stat.lst", kPermissionDenied);
  auto file = fs.create("stat.lst");
  file->write("new");
  EXPECT_EQ(errorOf([&] { file->commit(); }), kPermissionDenied);
  // The injected failure is not used up by the first try.
  EXPECT_EQ(errorOf([&] { file->commit(); }), kPermissionDenied);
  EXPECT_EQ(fs.contents("/bbs/stat.lst"), "old");
  // Other files commit as usual.
  replaceFile(fs, "users.lst", "cards");
  EXPECT_EQ(fs.contents("/bbs/users.lst"), "cards");
}

}  // namespace
}  // namespace mervo
