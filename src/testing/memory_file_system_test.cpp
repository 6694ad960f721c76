/*
 * Checks the in-memory file system through the life of an output file: created under a hidden
 * name, written, prepared, then put in place or given up. Failures come from a
 * FaultInjectingFileSystem laid over it, so writes and commits go through the wrapper while the
 * results are read from the memory file system below. Comparing the whole file map also catches
 * hidden files left behind, and openOutputs() must be back at zero at the end.
 */
#include "testing/memory_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <vector>

#include "testing/fault_injecting_file_system.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

using Files = std::map<std::string, std::string>;

TEST(MemoryFileSystem, FailedWriteIsNeverCommitted) {
  MemoryFileSystem fs;
  fs.addFile("/bbs/users.lst", "old");
  FaultInjectingFileSystem faulty(fs);
  // Four bytes are just enough for "card", so the second write is the one that fails. The commit
  // must then report the same error instead of putting the shortened file in place.
  faulty.diskFullAfter(4);
  auto file = faulty.create("/bbs/users.lst");
  file->write("card");
  EXPECT_EQ(errorOf([&] { file->write("more"); }), kDiskFull);
  EXPECT_EQ(errorOf([&] { file->commit(); }), kDiskFull);
  EXPECT_EQ(fs.files(), (Files{{"/bbs/users.lst", "old"}}));
  EXPECT_EQ(fs.openOutputs(), 0);
}

TEST(MemoryFileSystem, TemporaryFileIsHiddenBesideTheTargetUntilTheCommit) {
  MemoryFileSystem fs;
  fs.addFile("/bbs/stat.lst", "old");
  fs.changeDirectory("/bbs");
  auto file = fs.create("stat.lst");
  file->write("new");
  EXPECT_EQ(fs.files(), (Files{{"/bbs/.stat.lst.tmp001", "new"}, {"/bbs/stat.lst", "old"}}));
  EXPECT_EQ(fs.openOutputs(), 1);
  // Preparing closes the file to further writes but does not put it in place; the commit is still
  // needed for that.
  file->prepare();
  EXPECT_EQ(errorOf([&] { file->write("late"); }), kIllegalCall);
  file->commit();
  EXPECT_EQ(fs.files(), (Files{{"/bbs/stat.lst", "new"}}));
  EXPECT_EQ(fs.openOutputs(), 0);
}

TEST(MemoryFileSystem, InjectedCommitFailureKeepsTheOldContents) {
  MemoryFileSystem fs;
  fs.addFile("/bbs/stat.lst", "old");
  fs.changeDirectory("/bbs");
  FaultInjectingFileSystem faulty(fs);
  faulty.failOn(FileOp::putInPlace, "stat.lst", EBUSY);
  auto file = faulty.create("stat.lst");
  file->write("new");
  EXPECT_EQ(errorOf([&] { file->commit(); }), kPermissionDenied);
  // A second try repeats the first error, and the temporary file is already gone although `file`
  // is still alive.
  EXPECT_EQ(errorOf([&] { file->commit(); }), kPermissionDenied);
  EXPECT_EQ(fs.contents("/bbs/stat.lst"), "old");
  EXPECT_EQ(fs.openOutputs(), 0);
  // Other files commit as usual.
  replaceFile(faulty, "users.lst", "cards");
  EXPECT_EQ(fs.contents("/bbs/users.lst"), "cards");
}

// Three files, the middle one new: a failure at any step of the group
// leaves the directory as it was.
TEST(MemoryFileSystem, GroupCommitIsAllOrNothing) {
  const Files before = {{"/bbs/a.lst", "old a"}, {"/bbs/c.lst", "old c"}};
  struct Case {
    const char* name;
    FileOp op;
    const char* path;
    int err;
    int error;
  };
  // An `error` of -1 is what errorOf returns when nothing fails; the path "none" is never created,
  // so that case runs without a fault.
  const Case cases[] = {
      {"no failure", FileOp::prepare, "none", 0, -1},
      {"first flush", FileOp::prepare, "/bbs/a.lst", ENOSPC, kDiskFull},
      {"last flush", FileOp::prepare, "/bbs/c.lst", EIO, kDeviceIoError},
      {"first rename", FileOp::putInPlace, "/bbs/a.lst", EACCES, kPathFileAccessError},
      {"rename of the new file", FileOp::putInPlace, "/bbs/b.lst", EBUSY, kPermissionDenied},
      {"last rename", FileOp::putInPlace, "/bbs/c.lst", ENOENT, kPathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    for (const auto& [path, bytes] : before) fs.addFile(path, bytes);
    FaultInjectingFileSystem faulty(fs);
    faulty.failOn(c.op, c.path, c.err);
    std::vector<std::unique_ptr<OutputFile>> files;
    for (const char* name : {"/bbs/a.lst", "/bbs/b.lst", "/bbs/c.lst"}) {
      files.push_back(faulty.create(name));
      // Index 5 is the letter after "/bbs/", so "/bbs/a.lst" gets "new a".
      files.back()->write(std::string("new ") + name[5]);
    }
    EXPECT_EQ(errorOf([&] { commitTogether(files); }), c.error);
    // The outputs are destroyed before the check, so what their destructors do counts too.
    files.clear();
    if (c.error < 0) {
      EXPECT_EQ(fs.files(),
                (Files{{"/bbs/a.lst", "new a"}, {"/bbs/b.lst", "new b"}, {"/bbs/c.lst", "new c"}}));
    } else {
      // Equality with `before` also means that b.lst does not exist.
      EXPECT_EQ(fs.files(), before);
    }
    EXPECT_EQ(fs.openOutputs(), 0);
  }
}

TEST(MemoryFileSystem, ListsTheEntriesOfOneDirectory) {
  MemoryFileSystem fs;
  fs.addFile("/bbs/USERS.TOR", "");
  fs.addFile("/bbs/mervo/users.lst", "");
  fs.addFile("/other/setup.dat", "");
  auto names = fs.listDirectory("/bbs");
  // Sorted so that the test does not depend on the listing order; capitals come before small
  // letters. "mervo" appears once as a directory, known only from the path of the file in it.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"USERS.TOR", "mervo"}));
  fs.changeDirectory("/bbs/mervo");
  EXPECT_EQ(fs.listDirectory("."), std::vector<std::string>{"users.lst"});
  EXPECT_EQ(errorOf([&] { fs.listDirectory("/nowhere"); }), kPathNotFound);
}

}  // namespace
}  // namespace mervo
