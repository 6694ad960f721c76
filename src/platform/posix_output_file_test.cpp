#include "platform/posix_output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/run_error.h"
#include "files/file_paths.h"
#include "platform/posix_fd.h"
#include "platform/posix_file_system.h"
#include "platform/posix_old_file.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/run_error_checks.h"
#include "testing/scratch_directory.h"

namespace mervo {
namespace {

class PosixOutputFileTest : public ::testing::Test, protected ScratchDirectory {
 protected:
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

// Flushed on several threads at once, new files still get the mode the
// umask gives, an old one keeps its own, and the umask is as it was.
TEST_F(PosixOutputFileTest, FilesPreparedTogetherKeepTheirModesAndTheUmask) {
  const mode_t before = ::umask(027);
  put("topcall.lst", "old");
  ASSERT_EQ(::chmod(path("topcall.lst").c_str(), 0604), 0);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::unique_ptr<OutputFile>> files;
    std::vector<OutputFile*> group;
    for (int i = 0; i < 16; ++i) {
      std::filesystem::remove(path("new" + std::to_string(i) + ".lst"));
      files.push_back(fs_.create(path("new" + std::to_string(i) + ".lst")));
      files.back()->write("list " + std::to_string(i));
      group.push_back(files.back().get());
    }
    files.push_back(fs_.create(path("topcall.lst")));
    files.back()->write("new callers");
    group.push_back(files.back().get());
    prepareTogether(group);
    commitTogether(group);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(get("new" + std::to_string(i) + ".lst"), "list " + std::to_string(i));
      EXPECT_EQ(modeOf("new" + std::to_string(i) + ".lst"), 0640);
    }
    EXPECT_EQ(get("topcall.lst"), "new callers");
    EXPECT_EQ(modeOf("topcall.lst"), 0604);
    EXPECT_EQ(::umask(027), 027);
  }
  ::umask(before);
}

// Its bytes are on the disk once flushed: nothing more goes into the file.
TEST_F(PosixOutputFileTest, NothingIsWrittenAfterTheFlush) {
  auto file = fs_.create(path("users.lst"));
  file->write("cards");
  file->flushContents();
  EXPECT_EQ(errorOf([&] { file->write("more"); }), kIllegalCall);
  file->commit();
  EXPECT_EQ(get("users.lst"), "cards");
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
  PosixFileSystem named({.pendingSignal = {}, .lockWait = kDefaultLockWait, .unnamedTemporaries = false});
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
  PosixFileSystem named({.pendingSignal = {}, .lockWait = kDefaultLockWait, .unnamedTemporaries = false});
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
  // A link to nowhere is never followed: the file is not created.
  EXPECT_EQ(errorOf([&] { replaceFile(fs_, path("mervo/dangling.lst"), "created"); }), kPathFileAccessError);

  EXPECT_EQ(std::filesystem::read_symlink(path("mervo/users.lst")), "../store/users.lst");
  EXPECT_EQ(std::filesystem::read_symlink(path("mervo/again.lst")), "users.lst");
  EXPECT_EQ(std::filesystem::read_symlink(path("mervo/dangling.lst")), "../store/new.lst");
  EXPECT_EQ(get("store/users.lst"), "newer");
  EXPECT_EQ(modeOf("store/users.lst"), 0640);
  EXPECT_EQ(entries("mervo"), (std::set<std::string>{"users.lst", "again.lst", "dangling.lst"}));
  EXPECT_EQ(entries("store"), (std::set<std::string>{"users.lst"}));
}

TEST_F(PosixOutputFileTest, LinksThatLeadNowhereUsable) {
  std::filesystem::create_symlink("loop.lst", path("loop.lst"));
  EXPECT_EQ(errorOf([&] { fs_.create(path("loop.lst")); }), kPathNotFound);
  // Into a missing directory: a link to nowhere, never followed.
  std::filesystem::create_symlink("nodir/x.lst", path("lost.lst"));
  EXPECT_EQ(errorOf([&] { fs_.create(path("lost.lst")); }), kPathFileAccessError);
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put("users.lst", "old cards");
    FaultInjectingFileSystem disk(fs_);
    disk.diskFullAfter(c.room);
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

// The process may write files up to `limit` bytes while it lives: the
// kernel then writes what fits (a short count) and refuses the rest with
// EFBIG, as a disk that fills up does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &previousAction_);
    struct rlimit lower = previous_;
    lower.rlim_cur = limit;
    set_ = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::sigaction(SIGXFSZ, &previousAction_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool set() const { return set_; }

 private:
  struct rlimit previous_ {};
  struct sigaction previousAction_ {};
  bool set_ = false;
};

// The real write loop against the real kernel: a write cut short goes on
// with the rest, and the refusal that follows is a full disk, with
// nothing of the new file left and the old one as it was.
TEST_F(PosixOutputFileTest, FileSizeLimitCutsAWriteShortThenRefusesItAsADiskFull) {
  const std::string card = "1. SysOp\r\n   1234 calls\r\n";
  struct Case {
    const char* name;
    rlim_t limit;
    std::size_t writesThatFit;  // of three cards; the next one fails
  };
  const Case cases[] = {
      {"no room at all", 0, 0},
      {"inside the first write", 5, 0},
      {"inside a later write", card.size() + 5, 1},
      {"at the end of a write", 2 * card.size(), 2},
  };
  for (bool unnamed : {true, false}) {
    PosixFileSystem disk({.pendingSignal = {}, .lockWait = kDefaultLockWait, .unnamedTemporaries = unnamed});
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (unnamed ? ", unnamed temporary" : ", named temporary"));
      put("users.lst", "old cards");
      std::unique_ptr<OutputFile> file;
      {
        FileSizeLimit limit(c.limit);
        ASSERT_TRUE(limit.set());
        file = disk.create(path("users.lst"));
        for (std::size_t i = 0; i < c.writesThatFit; ++i) file->write(card);
        const std::optional<RunError> failure = failureOf([&] { file->write(card); });
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->number(), kDiskFull);
        // The kernel's own refusal, met by the call after the short one:
        // a short count taken for the end would have passed unseen.
        EXPECT_EQ(failure->facts().systemError, EFBIG);
        EXPECT_EQ(failure->facts().path, path("users.lst"));
      }
      EXPECT_EQ(errorOf([&] { file->commit(); }), kDiskFull);
      file.reset();
      EXPECT_EQ(get("users.lst"), "old cards");
      EXPECT_EQ(entries(), std::set<std::string>{"users.lst"});
    }
  }
}

// Up to the limit, a file is written whole.
TEST_F(PosixOutputFileTest, FileThatJustFitsTheSizeLimitIsWrittenWhole) {
  const std::string list = std::string(3000, 'x') + "\r\n";
  put("users.lst", "old cards");
  {
    FileSizeLimit limit(list.size());
    ASSERT_TRUE(limit.set());
    replaceFile(fs_, path("users.lst"), list);
  }
  EXPECT_EQ(get("users.lst"), list);
  EXPECT_EQ(entries(), std::set<std::string>{"users.lst"});
}

// A signal that comes while a write waits (a terminal that takes no more,
// here a pseudo-terminal nobody reads) ends the run rather than the wait
// going on: the write returns EINTR, and the pending signal is seen.
TEST_F(PosixOutputFileTest, ASignalEndsAWriteThatWaits) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) GTEST_SKIP() << "no pseudo-terminals";
  UniqueFd keep(master);
  static volatile sig_atomic_t noted = 0;
  struct sigaction action {
  }, previous{};
  action.sa_handler = [](int signal) { noted = signal; };
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);  // no SA_RESTART, as the program's
  noted = 0;
  std::filesystem::create_symlink(::ptsname(master), path("users.lst"));
  PosixFileSystem fs({.pendingSignal = [] { return static_cast<int>(noted); },
                      .lockWait = kDefaultLockWait,
                      .unnamedTemporaries = true});
  auto file = fs.create(path("users.lst"));
  std::atomic<bool> done = false;
  const pthread_t writer = ::pthread_self();
  std::thread sender([&] {
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ::pthread_kill(writer, SIGUSR1);
    }
  });
  try {
    file->write(std::string(std::size_t{4} << 20, 'x'));
    ADD_FAILURE() << "the whole write went through";
  } catch (const ProgramInterrupted& interrupted) {
    EXPECT_EQ(interrupted.signal(), SIGUSR1);
  }
  done = true;
  sender.join();
  ::sigaction(SIGUSR1, &previous, nullptr);
}

// The fault stands in for the system call: the real file below is dropped
// as the decorator drops it, and nothing of it may stay.
TEST_F(PosixOutputFileTest, CommitFailureLeavesTheOldFileAndNoTemporaryFile) {
  struct Case {
    const char* name;
    FileOp op;
    int err;
    int expected;
  };
  const Case cases[] = {
      {"flush, disk full", FileOp::prepare, ENOSPC, kDiskFull},
      {"flush, device fault", FileOp::prepare, EIO, kDeviceIoError},
      {"rename refused", FileOp::putInPlace, EACCES, kPathFileAccessError},
      {"rename, target busy", FileOp::putInPlace, EBUSY, kPermissionDenied},
      {"rename, directory gone", FileOp::putInPlace, ENOENT, kPathNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put("users.lst", "old");
    FaultInjectingFileSystem disk(fs_);
    disk.failOn(c.op, path("users.lst"), c.err);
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
  int commitGroup(FileSystem& disk) {
    std::vector<std::unique_ptr<OutputFile>> files;
    for (const char* name : kGroup) {
      files.push_back(disk.create(path(std::string("mervo/") + name)));
      files.back()->write(std::string("new ") + name);
    }
    return errorOf([&] { commitTogether(files); });
  }

  static constexpr const char* kGroup[] = {"users.lst", "stat.lst", "topcall.lst", "topcps.lst"};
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

// Those placed before the failing one are taken back: the old files
// themselves (their inodes), the new stat.lst removed.
TEST_F(PosixGroupCommitTest, FailingRenameOfAnyFileLeavesEveryFileAsItWas) {
  const std::pair<int, int> cases[] = {{EACCES, kPathFileAccessError},
                                       {EBUSY, kPermissionDenied},
                                       {EROFS, kPathFileAccessError},
                                       {EIO, kDeviceIoError}};
  for (std::size_t failing = 0; failing < std::size(kGroup); ++failing) {
    auto [err, expected] = cases[failing % std::size(cases)];
    SCOPED_TRACE(std::string(kGroup[failing]) + ", errno " + std::to_string(err));
    FaultInjectingFileSystem disk(fs_);
    disk.failOn(FileOp::putInPlace, path(std::string("mervo/") + kGroup[failing]), err);
    EXPECT_EQ(commitGroup(disk), expected);
    expectUnchanged();
  }
}

TEST_F(PosixGroupCommitTest, FailingFlushOfAnyFileChangesNothing) {
  for (const char* name : kGroup) {
    SCOPED_TRACE(name);
    FaultInjectingFileSystem disk(fs_);
    disk.failOn(FileOp::prepare, path(std::string("mervo/") + name), ENOSPC);
    EXPECT_EQ(commitGroup(disk), kDiskFull);
    expectUnchanged();
  }
}

// Where there are no hard links (the FAT disks a BBS shares with DOS) the
// old file is kept as a copy: its bytes and permission bits, under a hidden
// name of the program's own.
TEST_F(PosixGroupCommitTest, TheCopyOfAnOldFileKeepsItsBytesAndMode) {
  const std::string kept = copyOldFile(path("mervo/topcall.lst"), {});
  ASSERT_TRUE(isHiddenNameOf(baseName(kept), "topcall.lst")) << kept;
  EXPECT_EQ(get("mervo/" + baseName(kept)), "old callers");
  EXPECT_EQ(modeOf("mervo/" + baseName(kept)), 0600);
  struct stat copy {
  }, original{};
  ::stat(kept.c_str(), &copy);
  ::stat(path("mervo/topcall.lst").c_str(), &original);
  EXPECT_NE(copy.st_ino, original.st_ino);
  EXPECT_EQ(copyOldFile(path("mervo/missing.lst"), {}), "");
}

}  // namespace
}  // namespace mervo
