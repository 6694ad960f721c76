#include "platform/posix_output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "files/file_paths.h"
#include "platform/posix_file_system.h"
#include "platform/scratch_directory_for_tests.h"

namespace mervo {
namespace {

class PosixOutputFileTest : public ScratchDirectory {
 protected:
  // A disk with `room_` bytes free: writes beyond it come up short, then
  // fail with ENOSPC, as a real full disk does.
  PosixFileSystem fullDisk() {
    OutputCalls calls;
    calls.write = [this](int fd, const void* data, std::size_t size) -> ssize_t {
      if (room_ == 0) {
        errno = ENOSPC;
        return -1;
      }
      ssize_t written = ::write(fd, data, std::min(size, room_));
      if (written > 0) room_ -= static_cast<std::size_t>(written);
      return written;
    };
    return PosixFileSystem(calls);
  }

  std::size_t room_ = 0;
  PosixFileSystem fs_;
};

TEST_F(PosixOutputFileTest, ReplacesTheFileKeepingItsPermissionBits) {
  for (mode_t mode : {0640, 0604, 0600, 0755}) {
    SCOPED_TRACE(mode);
    put("users.lst", "old contents");
    ::chmod(path("users.lst").c_str(), mode);
    auto file = fs_.create(path("users.lst"));
    file->write("new\r\n");
    file->write("");
    file->write("lines\r\n");
    // Until the commit the old file is what readers see.
    EXPECT_EQ(get("users.lst"), "old contents");
    file->commit();
    EXPECT_EQ(get("users.lst"), "new\r\nlines\r\n");
    EXPECT_EQ(modeOf("users.lst"), mode);
    EXPECT_EQ(entries(), std::set<std::string>{"users.lst"});
  }
}

TEST_F(PosixOutputFileTest, RootKeepsTheOwnerOfTheOldFile) {
  if (!runningAsRoot()) GTEST_SKIP() << "only root may give a file away";
  put("users.lst", "old");
  ASSERT_EQ(::chown(path("users.lst").c_str(), 65534, 65534), 0);
  replaceFile(fs_, path("users.lst"), "new");
  struct stat info {};
  ASSERT_EQ(::stat(path("users.lst").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(get("users.lst"), "new");
}

TEST_F(PosixOutputFileTest, NewFileGetsTheModeOfAPlainCreat) {
  const std::pair<mode_t, mode_t> cases[] = {{022, 0644}, {027, 0640}, {0, 0666}, {077, 0600}};
  for (auto [mask, expected] : cases) {
    SCOPED_TRACE(mask);
    ::umask(mask);
    std::filesystem::remove(path("stat.lst"));
    replaceFile(fs_, path("stat.lst"), "15\r\n");
    EXPECT_EQ(get("stat.lst"), "15\r\n");
    EXPECT_EQ(modeOf("stat.lst"), expected);
  }
  replaceFile(fs_, path("empty.lst"), "");
  EXPECT_EQ(get("empty.lst"), "");
}

// Unnamed: nothing shows in the directory until the file is complete, and
// a run killed before that leaves nothing at all.
TEST_F(PosixOutputFileTest, TemporaryFileHasNoNameUntilPreparedAndIsGoneWhenAbandoned) {
  makeDirectory("mervo");
  put("mervo/topcall.lst", "old");
  {
    auto replacing = fs_.create(path("mervo/topcall.lst"));
    replacing->write("a whole list");
    EXPECT_EQ(entries("mervo"), std::set<std::string>{"topcall.lst"});
    replacing->prepare();
    auto names = entries("mervo");
    ASSERT_EQ(names.size(), 2u);
    for (const auto& name : names)
      EXPECT_TRUE(name == "topcall.lst" || isHiddenNameOf(name, "topcall.lst")) << name;
  }
  EXPECT_EQ(get("mervo/topcall.lst"), "old");
  EXPECT_EQ(entries("mervo"), std::set<std::string>{"topcall.lst"});
}

TEST_F(PosixOutputFileTest, NamedTemporaryFileIsHiddenBesideTheTargetAndGoneWhenAbandoned) {
  PosixFileSystem named(
      {.pendingSignal = {}, .lockWait = kDefaultLockWait, .calls = {}, .unnamedTemporaries = false});
  makeDirectory("mervo");
  put("mervo/topcall.lst", "old");
  {
    auto replacing = named.create(path("mervo/topcall.lst"));
    auto creating = named.create(path("mervo/topcps.lst"));
    replacing->write("half a list");
    auto names = entries("mervo");
    ASSERT_EQ(names.size(), 3u);
    for (const auto& name : names) {
      if (name == "topcall.lst") continue;
      EXPECT_TRUE(name.starts_with(".topcall.lst.") || name.starts_with(".topcps.lst.")) << name;
    }
  }
  EXPECT_EQ(get("mervo/topcall.lst"), "old");
  EXPECT_EQ(entries("mervo"), std::set<std::string>{"topcall.lst"});
}

// The temporary file is the program's own from the start: a fresh name that
// another program cannot guess in advance, taken exclusively (a planted file
// or link of that name is never written through), and closed to others
// until the finished file takes the old one's bits.
TEST_F(PosixOutputFileTest, TemporaryFilesGetFreshNamesAndAreClosedToOthersWhileWritten) {
  PosixFileSystem named(
      {.pendingSignal = {}, .lockWait = kDefaultLockWait, .calls = {}, .unnamedTemporaries = false});
  makeDirectory("mervo");
  put("mervo/topcall.lst", "old");
  ::chmod(path("mervo/topcall.lst").c_str(), 0644);
  put("mervo/.topcall.lst.planted", "not ours");
  std::vector<std::unique_ptr<OutputFile>> open;
  for (int i = 0; i < 64; ++i) open.push_back(named.create(path("mervo/topcall.lst")));
  std::set<std::string> names = entries("mervo");
  ASSERT_EQ(names.size(), 2u + 64u) << "every temporary file has a name of its own";
  for (const auto& name : names) {
    if (name == "topcall.lst" || name == ".topcall.lst.planted") continue;
    ASSERT_TRUE(name.starts_with(".topcall.lst.")) << name;
    EXPECT_EQ(name.size(), std::string(".topcall.lst.").size() + 6) << name;
    EXPECT_EQ(modeOf("mervo/" + name), 0600) << name;
  }
  open.front()->write("new");
  open.front()->commit();
  open.clear();
  EXPECT_EQ(get("mervo/topcall.lst"), "new");
  EXPECT_EQ(modeOf("mervo/topcall.lst"), 0644);
  EXPECT_EQ(get("mervo/.topcall.lst.planted"), "not ours");
  EXPECT_EQ(entries("mervo"), (std::set<std::string>{"topcall.lst", ".topcall.lst.planted"}));
}

TEST_F(PosixOutputFileTest, ReplacesTheTargetOfASymbolicLinkAndKeepsTheLink) {
  makeDirectory("mervo");
  makeDirectory("store");
  put("store/users.lst", "old");
  ::chmod(path("store/users.lst").c_str(), 0640);
  std::filesystem::create_symlink("../store/users.lst", path("mervo/users.lst"));
  std::filesystem::create_symlink("users.lst", path("mervo/again.lst"));  // a link to the link
  std::filesystem::create_symlink("../store/new.lst", path("mervo/dangling.lst"));

  replaceFile(fs_, path("mervo/users.lst"), "new");
  replaceFile(fs_, path("mervo/again.lst"), "newer");
  replaceFile(fs_, path("mervo/dangling.lst"), "created");

  EXPECT_EQ(std::filesystem::read_symlink(path("mervo/users.lst")), "../store/users.lst");
  EXPECT_EQ(std::filesystem::read_symlink(path("mervo/again.lst")), "users.lst");
  EXPECT_EQ(std::filesystem::read_symlink(path("mervo/dangling.lst")), "../store/new.lst");
  EXPECT_EQ(get("store/users.lst"), "newer");
  EXPECT_EQ(modeOf("store/users.lst"), 0640);
  EXPECT_EQ(get("store/new.lst"), "created");
  EXPECT_EQ(entries("mervo"), (std::set<std::string>{"users.lst", "again.lst", "dangling.lst"}));
  EXPECT_EQ(entries("store"), (std::set<std::string>{"users.lst", "new.lst"}));
}

TEST_F(PosixOutputFileTest, LinksThatLeadNowhereUsable) {
  std::filesystem::create_symlink("loop.lst", path("loop.lst"));
  EXPECT_EQ(errorOf([&] { fs_.create(path("loop.lst")); }), kPathNotFound);
  std::filesystem::create_symlink("nodir/x.lst", path("lost.lst"));
  EXPECT_EQ(errorOf([&] { fs_.create(path("lost.lst")); }), kPathNotFound);
  makeDirectory("sub");
  std::filesystem::create_symlink("sub", path("todir.lst"));
  EXPECT_EQ(errorOf([&] { fs_.create(path("todir.lst")); }), kPathFileAccessError);
  EXPECT_EQ(entries(), (std::set<std::string>{"loop.lst", "lost.lst", "sub", "todir.lst"}));
}

TEST_F(PosixOutputFileTest, DiskFullLeavesTheOldFileAndNoTemporaryFile) {
  struct Case {
    const char* name;
    std::size_t room;
    std::vector<std::string> writes;  // the last one fails
  };
  const Case cases[] = {
      {"first write, nothing fits", 0, {"card 1\r\n"}},
      {"first write, part fits", 3, {"card 1\r\n"}},
      {"a later write", 12, {"card 1\r\n", "card 2\r\n"}},
      {"a later write, just after the room ran out", 8, {"card 1\r\n", "card 2\r\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put("users.lst", "old cards");
    room_ = c.room;
    PosixFileSystem disk = fullDisk();
    auto file = disk.create(path("users.lst"));
    for (std::size_t i = 0; i + 1 < c.writes.size(); ++i) file->write(c.writes[i]);
    EXPECT_EQ(errorOf([&] { file->write(c.writes.back()); }), kDiskFull);
    EXPECT_EQ(entries(), std::set<std::string>{"users.lst"});
    // The file stays failed: nothing more is written or committed.
    EXPECT_EQ(errorOf([&] { file->write("x"); }), kDiskFull);
    EXPECT_EQ(errorOf([&] { file->commit(); }), kDiskFull);
    file.reset();
    EXPECT_EQ(get("users.lst"), "old cards");
    EXPECT_EQ(entries(), std::set<std::string>{"users.lst"});
  }
}

TEST_F(PosixOutputFileTest, WriteThatTakesNothingIsDiskFull) {
  OutputCalls calls;
  calls.write = [](int, const void*, std::size_t) -> ssize_t { return 0; };
  PosixFileSystem disk(calls);
  auto file = disk.create(path("stat.lst"));
  EXPECT_EQ(errorOf([&] { file->write("15\r\n"); }), kDiskFull);
  EXPECT_TRUE(entries().empty());
}

TEST_F(PosixOutputFileTest, PartialAndInterruptedWritesAreCarriedOn) {
  OutputCalls calls;
  int call = 0;
  calls.write = [&call](int fd, const void* data, std::size_t size) -> ssize_t {
    if (++call % 3 == 0) {
      errno = EINTR;
      return -1;
    }
    return ::write(fd, data, std::min<std::size_t>(size, 5));
  };
  PosixFileSystem slow(calls);
  replaceFile(slow, path("topcall.lst"), "1. SysOp\r\n   1234 calls\r\n");
  EXPECT_EQ(get("topcall.lst"), "1. SysOp\r\n   1234 calls\r\n");
  EXPECT_GT(call, 6);
}

TEST_F(PosixOutputFileTest, CommitFailureLeavesTheOldFileAndNoTemporaryFile) {
  struct Case {
    const char* name;
    bool atFlush;
    int err;
    int expected;
  };
  const Case cases[] = {
      {"flush, disk full", true, ENOSPC, kDiskFull},
      {"flush, quota", true, EDQUOT, kDiskFull},
      {"flush, device fault", true, EIO, kDeviceIoError},
      {"rename refused", false, EACCES, kPathFileAccessError},
      {"rename, target busy", false, EBUSY, kPermissionDenied},
      {"rename, directory gone", false, ENOENT, kPathNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put("users.lst", "old");
    OutputCalls calls;
    auto failing = [err = c.err] {
      errno = err;
      return -1;
    };
    if (c.atFlush)
      calls.fsync = [failing](int) { return failing(); };
    else
      calls.rename = [failing](const char*, const char*) { return failing(); };
    PosixFileSystem disk(calls);
    auto file = disk.create(path("users.lst"));
    file->write("new");
    EXPECT_EQ(errorOf([&] { file->commit(); }), c.expected);
    EXPECT_EQ(get("users.lst"), "old");
    EXPECT_EQ(entries(), std::set<std::string>{"users.lst"});
    EXPECT_EQ(errorOf([&] { file->commit(); }), c.expected);
  }
}

TEST_F(PosixOutputFileTest, CommitIsDoneOnce) {
  auto file = fs_.create(path("stat.lst"));
  file->write("0\r\n");
  file->commit();
  file->commit();
  EXPECT_EQ(errorOf([&] { file->write("more"); }), kIllegalCall);
  file.reset();
  EXPECT_EQ(get("stat.lst"), "0\r\n");
}

TEST_F(PosixOutputFileTest, CharacterDeviceIsWrittenDirectly) {
  if (::access("/dev/null", W_OK) != 0) GTEST_SKIP() << "no /dev/null";
  auto devEntries = [] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/dev")) {
      if (entry.path().filename().string().starts_with(".null.")) names.insert(entry.path().string());
    }
    return names;
  };
  replaceFile(fs_, "/dev/null", "discarded\r\n");
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_TRUE(devEntries().empty());

  std::filesystem::create_symlink("/dev/null", path("users.lst"));
  replaceFile(fs_, path("users.lst"), "discarded\r\n");
  EXPECT_EQ(std::filesystem::read_symlink(path("users.lst")), "/dev/null");
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_EQ(entries(), std::set<std::string>{"users.lst"});
}

TEST_F(PosixOutputFileTest, FullDeviceIsADeviceFault) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  auto file = fs_.create("/dev/full");
  EXPECT_EQ(errorOf([&] { file->write("15\r\n"); }), kDeviceIoError);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// Four files of one group: two old ones with their own modes, a new one,
// and one reached through a symbolic link into another directory.
class PosixGroupCommitTest : public PosixOutputFileTest {
 protected:
  void SetUp() override {
    PosixOutputFileTest::SetUp();
    makeDirectory("mervo");
    makeDirectory("store");
    put("mervo/users.lst", "old cards");
    ::chmod(path("mervo/users.lst").c_str(), 0640);
    put("mervo/topcall.lst", "old callers");
    ::chmod(path("mervo/topcall.lst").c_str(), 0600);
    put("store/topcps.lst", "old cps");
    std::filesystem::create_symlink("../store/topcps.lst", path("mervo/topcps.lst"));
    before_ = snapshot();
  }

  // Each file's bytes and mode, and the inode of the old ones: a file taken
  // back is the old file itself, not a copy of it.
  struct Kept {
    std::string bytes;
    mode_t mode;
    ino_t inode;
    bool operator==(const Kept&) const = default;
  };
  std::map<std::string, Kept> snapshot() const {
    std::map<std::string, Kept> files;
    for (const char* name : {"mervo/users.lst", "mervo/topcall.lst", "store/topcps.lst"}) {
      struct stat info {};
      ::stat(path(name).c_str(), &info);
      files[name] = {get(name), modeOf(name), info.st_ino};
    }
    return files;
  }
  void expectUnchanged() {
    EXPECT_EQ(snapshot(), before_);
    EXPECT_FALSE(std::filesystem::exists(path("mervo/stat.lst")));
    EXPECT_EQ(entries("mervo"), (std::set<std::string>{"users.lst", "topcall.lst", "topcps.lst"}));
    EXPECT_EQ(entries("store"), std::set<std::string>{"topcps.lst"});
    EXPECT_EQ(std::filesystem::read_symlink(path("mervo/topcps.lst")), "../store/topcps.lst");
  }

  // Writes the group through `disk` and commits it; the error number, -1
  // when it succeeds.
  int commitGroup(PosixFileSystem& disk) {
    std::vector<std::unique_ptr<OutputFile>> files;
    for (const char* name : {"users.lst", "stat.lst", "topcall.lst", "topcps.lst"}) {
      files.push_back(disk.create(path(std::string("mervo/") + name)));
      files.back()->write(std::string("new ") + name);
    }
    return errorOf([&] { commitTogether(files); });
  }

  std::map<std::string, Kept> before_;
};

TEST_F(PosixGroupCommitTest, AllFilesTakeTheirPlacesWithTheirModes) {
  EXPECT_EQ(commitGroup(fs_), -1);
  EXPECT_EQ(get("mervo/users.lst"), "new users.lst");
  EXPECT_EQ(get("mervo/stat.lst"), "new stat.lst");
  EXPECT_EQ(get("mervo/topcall.lst"), "new topcall.lst");
  EXPECT_EQ(get("store/topcps.lst"), "new topcps.lst");
  EXPECT_EQ(modeOf("mervo/users.lst"), 0640);
  EXPECT_EQ(modeOf("mervo/topcall.lst"), 0600);
  EXPECT_EQ(modeOf("mervo/stat.lst"), 0644);
  EXPECT_EQ(std::filesystem::read_symlink(path("mervo/topcps.lst")), "../store/topcps.lst");
  EXPECT_EQ(entries("mervo"), (std::set<std::string>{"users.lst", "stat.lst", "topcall.lst", "topcps.lst"}));
  EXPECT_EQ(entries("store"), std::set<std::string>{"topcps.lst"});
}

TEST_F(PosixGroupCommitTest, FailingRenameOfAnyFileLeavesEveryFileAsItWas) {
  struct Case {
    int failingRename;  // counted from 0 over the whole group
    int err;
    int expected;
    int renames;  // the new stat.lst goes by unlink, the old files come back by rename
  };
  const Case cases[] = {
      {0, EACCES, kPathFileAccessError, 1}, {1, EBUSY, kPermissionDenied, 3},
      {2, EROFS, kPathFileAccessError, 4},  {3, ENOENT, kPathNotFound, 6},
      {3, EIO, kDeviceIoError, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("rename " + std::to_string(c.failingRename) + ", errno " + std::to_string(c.err));
    int renames = 0;
    OutputCalls calls;
    // Only the one rename fails; those that take the old files back succeed.
    calls.rename = [&renames, c](const char* from, const char* to) {
      if (renames++ != c.failingRename) return ::rename(from, to);
      errno = c.err;
      return -1;
    };
    PosixFileSystem disk(calls);
    EXPECT_EQ(commitGroup(disk), c.expected);
    EXPECT_EQ(renames, c.renames);
    expectUnchanged();
  }
}

TEST_F(PosixGroupCommitTest, FailingFlushOfAnyFileChangesNothing) {
  for (int failing = 0; failing < 4; ++failing) {
    SCOPED_TRACE(failing);
    int flushes = 0;
    OutputCalls calls;
    calls.fsync = [&flushes, failing](int fd) {
      if (flushes++ != failing) return ::fsync(fd);
      errno = ENOSPC;
      return -1;
    };
    PosixFileSystem disk(calls);
    EXPECT_EQ(commitGroup(disk), kDiskFull);
    expectUnchanged();
  }
}

TEST_F(PosixGroupCommitTest, WithoutHardLinksTheOldFilesAreCopiedAside) {
  OutputCalls calls;
  calls.link = [](const char*, const char*) {
    errno = EPERM;  // what vfat says
    return -1;
  };
  int renames = 0;
  calls.rename = [&renames](const char* from, const char* to) {
    if (renames++ != 3) return ::rename(from, to);
    errno = EACCES;
    return -1;
  };
  PosixFileSystem disk(calls);
  EXPECT_EQ(commitGroup(disk), kPathFileAccessError);
  // The copies come back with the old bytes and modes (a new inode each).
  auto after = snapshot();
  for (auto& [name, kept] : after) {
    SCOPED_TRACE(name);
    EXPECT_EQ(kept.bytes, before_[name].bytes);
    EXPECT_EQ(kept.mode, before_[name].mode);
  }
  EXPECT_EQ(entries("mervo"), (std::set<std::string>{"users.lst", "topcall.lst", "topcps.lst"}));
  EXPECT_EQ(entries("store"), std::set<std::string>{"topcps.lst"});

  renames = -100;  // no failure this time
  EXPECT_EQ(commitGroup(disk), -1);
  EXPECT_EQ(get("mervo/topcall.lst"), "new topcall.lst");
  EXPECT_EQ(entries("mervo"), (std::set<std::string>{"users.lst", "stat.lst", "topcall.lst", "topcps.lst"}));
}

TEST_F(PosixGroupCommitTest, NoRoomToKeepAnOldFileChangesNothing) {
  struct Case {
    const char* name;
    int linkErr;
    bool diskFull;  // while copying, where there are no hard links
    int expected;
  };
  const Case cases[] = {
      {"directory full", ENOSPC, false, kTooManyFiles},
      {"device fault", EIO, false, kDeviceIoError},
      {"copy on a full disk", EPERM, true, kDiskFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int links = 0;
    OutputCalls calls;
    // The third file's old content has no room; the first file's had.
    calls.link = [&links, c](const char* existing, const char* name) {
      if (++links < 2) return ::link(existing, name);
      errno = c.linkErr;
      return -1;
    };
    bool copying = false;
    calls.write = [&copying, c](int fd, const void* data, std::size_t size) -> ssize_t {
      if (copying && c.diskFull) {
        errno = ENOSPC;
        return -1;
      }
      return ::write(fd, data, size);
    };
    PosixFileSystem disk(calls);
    std::vector<std::unique_ptr<OutputFile>> files;
    for (const char* name : {"users.lst", "stat.lst", "topcall.lst", "topcps.lst"}) {
      files.push_back(disk.create(path(std::string("mervo/") + name)));
      files.back()->write("new");
    }
    copying = true;
    EXPECT_EQ(errorOf([&] { commitTogether(files); }), c.expected);
    files.clear();
    expectUnchanged();
  }
}

}  // namespace
}  // namespace mervo
