#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/run_error.h"
#include "platform/posix_fd.h"
#include "testing/run_error_checks.h"
#include "testing/scratch_directory.h"

namespace mervo {
namespace {

class PosixFileSystemTest : public ::testing::Test, protected ScratchDirectory {
 protected:
  PosixFileSystem fs_;
};

// A users.tor-like file: 2.5 records of 624 bytes, every byte telling its
// offset, so a lost or repeated block shows.
std::string patterned(std::size_t size) {
  std::string bytes(size, '\0');
  // The product alone would repeat every 256 bytes; i / 251 shifts it by one at each multiple of
  // 251. The records of 624 bytes therefore start differently: offset 0 gives 0, 624 gives 4370 &
  // 0xFF = 18, and 1248 gives 36.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

TEST_F(PosixFileSystemTest, ReadsWholeFilesAndTheirLength) {
  // Ten characters of path, CR, LF and 0x1A make 13 bytes. The final 0x1A has to come back as
  // data, not be taken for an end of file.
  put("setup.dat", "C:\\TORNADO\r\n\x1a");
  EXPECT_EQ(fs_.readFile(path("setup.dat")), "C:\\TORNADO\r\n\x1a");
  EXPECT_EQ(fs_.fileLength(path("setup.dat")), 13u);

  put("empty", "");
  EXPECT_EQ(fs_.readFile(path("empty")), "");
  EXPECT_EQ(fs_.fileLength(path("empty")), 0u);

  // The largest settings file read whole, and one byte more.
  put("big", patterned(kMaxWholeFileBytes));
  EXPECT_EQ(fs_.readFile(path("big")), patterned(kMaxWholeFileBytes));
  put("big", patterned(kMaxWholeFileBytes + 1));
  // The limit belongs to reading whole: the same file is refused here, yet its length is still
  // reported below.
  EXPECT_EQ(errorOf([&] { fs_.readFile(path("big")); }), kOutOfStringSpace);
  EXPECT_EQ(fs_.fileLength(path("big")), kMaxWholeFileBytes + 1);
}

TEST_F(PosixFileSystemTest, OpenReadDeliversFullBlocksUntilTheEnd) {
  put("users.tor", patterned(624 * 2 + 312));
  auto file = fs_.openRead(path("users.tor"));
  std::string block(624, '\0');
  std::string seen;
  // 1560 bytes are two full blocks and a rest of 312. The second 0 checks that a reader at its end
  // stays there when asked again.
  for (std::size_t expected : {624u, 624u, 312u, 0u, 0u}) {
    std::size_t got = file->read(block.data(), block.size());
    ASSERT_EQ(got, expected);
    // A short read leaves the tail of the previous block in the buffer, so just the bytes counted
    // by got may be taken.
    seen.append(block, 0, got);
  }
  EXPECT_EQ(seen, patterned(624 * 2 + 312));
}

TEST_F(PosixFileSystemTest, FailuresOfOpeningForReading) {
  put("file", "x");
  makeDirectory("sub");
  struct Case {
    std::string name;
    int expected;
  };
  // A missing last name is a missing file only while its directory exists. The system answers
  // ENOENT for both "sub/missing" and "nodir/file", so errno alone cannot choose between the two
  // numbers.
  const Case cases[] = {
      {"missing", kFileNotFound},
      {"sub/missing", kFileNotFound},
      {"nodir/file", kPathNotFound},
      {"nodir/deeper/file", kPathNotFound},
      {"file/inside", kPathNotFound},  // a file where a directory
                                       // should be
      {"sub", kPathFileAccessError},   // a directory where the file should be
  };
  // The three calls must agree on every case, so that a caller meets the same number whichever way
  // it first touches the file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(errorOf([&] { fs_.readFile(path(c.name)); }), c.expected);
    EXPECT_EQ(errorOf([&] { fs_.fileLength(path(c.name)); }), c.expected);
    EXPECT_EQ(errorOf([&] { fs_.openRead(path(c.name)); }), c.expected);
  }
}

// What the words after a failure are made of: the path as named, and the
// system's own errno.
TEST_F(PosixFileSystemTest, FailuresCarryThePathAndTheSystemsError) {
  put("file", "x");
  makeDirectory("sub");
  struct Case {
    const char* what;
    std::string path;
    std::function<void(const std::string&)> action;
    int systemError;
  } cases[] = {
      {"missing file", path("missing"), [&](const std::string& p) { fs_.readFile(p); }, ENOENT},
      {"directory in place of a file", path("sub"), [&](const std::string& p) { fs_.fileLength(p); }, EISDIR},
      {"create in a missing directory", path("nodir/file"), [&](const std::string& p) { fs_.create(p); },
       ENOENT},
      {"create over a directory", path("sub"), [&](const std::string& p) { fs_.create(p); }, EISDIR},
      {"enter a missing directory", path("nodir"), [&](const std::string& p) { fs_.changeDirectory(p); },
       ENOENT},
      {"enter a file", path("file"), [&](const std::string& p) { fs_.changeDirectory(p); }, ENOTDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<RunError> failure = failureOf([&] { c.action(c.path); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->facts().path, c.path);
    EXPECT_EQ(failure->facts().systemError, c.systemError);
  }
}

TEST_F(PosixFileSystemTest, ListsTheEntriesOfOneDirectory) {
  put("USERS.TOR", "");
  makeDirectory("mervo");
  put("mervo/users.lst", "");
  auto names = fs_.listDirectory(path(""));
  // A directory is listed in no promised order. Sorting by bytes puts capitals first, hence
  // "USERS.TOR" before "mervo"; the exact comparison also rules out ".", ".." and the nested
  // users.lst.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"USERS.TOR", "mervo"}));
  EXPECT_EQ(errorOf([&] { fs_.listDirectory(path("nowhere")); }), kPathNotFound);
  EXPECT_EQ(errorOf([&] { fs_.listDirectory(path("USERS.TOR")); }), kPathNotFound);
}

// A name like a leftover's is not enough: only a regular file the program
// could have made goes. A link stays (and what it points to), and so does
// anything that is not a plain file.
TEST_F(PosixFileSystemTest, LeftoverCleanUpRemovesOnlyRegularFiles) {
  makeDirectory("mervo");
  makeDirectory("elsewhere");
  put("precious", "kept");
  put("elsewhere/users.lst", "kept");
  // The one entry that must go: a regular file named with a dot, the target's name, a dot and six
  // characters. It is left out of the kept set below.
  put("mervo/.users.lst.Ab3xZ9", "left over");
  struct Case {
    const char* name;
    std::function<int(const std::string&)> make;
  };
  const std::string precious = path("precious");
  // Each name has the same shape as the real leftover, six characters at the end included, so only
  // the kind of file can save it. Relative link targets start from mervo, where the link lies:
  // "../precious" reaches the file above, while "nowhere" reaches nothing.
  const Case cases[] = {
      {".users.lst.Link01", [&](const std::string& at) { return ::symlink(precious.c_str(), at.c_str()); }},
      {".users.lst.Link02", [](const std::string& at) { return ::symlink("../precious", at.c_str()); }},
      {".users.lst.Gone03", [](const std::string& at) { return ::symlink("nowhere", at.c_str()); }},
      {".users.lst.Dirs04", [](const std::string& at) { return ::symlink("../elsewhere", at.c_str()); }},
      {".users.lst.Fifo05", [](const std::string& at) { return ::mkfifo(at.c_str(), 0644); }},
      {".users.lst.Fold06", [](const std::string& at) { return ::mkdir(at.c_str(), 0755); }},
  };
  std::set<std::string> kept = {"users.lst"};
  put("mervo/users.lst", "the list");
  for (const auto& c : cases) {
    // A decoy that could not be made would leave its case untested, so the test stops here.
    ASSERT_EQ(c.make(path(std::string("mervo/") + c.name)), 0) << c.name;
    kept.insert(c.name);
  }
  // The argument is the file whose leftovers are meant, not the directory; that file itself has to
  // survive as well.
  fs_.removeLeftovers(path("mervo/users.lst"));
  EXPECT_EQ(entries("mervo"), kept);
  // The links surviving is not enough: these lines show that nothing was removed or emptied
  // through them.
  EXPECT_EQ(get("precious"), "kept");
  EXPECT_EQ(entries("elsewhere"), std::set<std::string>{"users.lst"});
  EXPECT_EQ(get("mervo/users.lst"), "the list");
}

// Many paths at once, in two directories and through a link to a third:
// each directory is looked through for the hidden names of its own targets
// only.
TEST_F(PosixFileSystemTest, LeftoversOfManyPathsGoFromEachPathsDirectory) {
  makeDirectory("mervo");
  makeDirectory("week");
  makeDirectory("store");
  ASSERT_EQ(::symlink("../store/topcps.lst", path("mervo/topcps.lst").c_str()), 0);
  put("store/topcps.lst", "cps");
  put("mervo/users.lst", "the list");
  const std::set<std::string> left = {".users.lst.Ab3xZ9", ".stat.lst.Qq0Zz1", ".topcall.lst.AAAAAA"};
  for (const std::string& name : left) put("mervo/" + name, "left over");
  put("week/.topcallw.lst.x1y2z3", "left over");
  put("store/.topcps.lst.Cp5Cp5", "left over");
  // Not the hidden names of these paths: another file's, or one that
  // names a target of one directory in another.
  put("mervo/.topdlf.lst.Ab3xZ9", "another file's");
  put("week/.users.lst.Ab3xZ9", "not beside users.lst");
  put("mervo/.topcps.lst.Cp5Cp5", "not beside the link's target");
  const std::vector<std::string> paths = {path("mervo/users.lst"), path("mervo/stat.lst"),
                                          path("mervo/topcall.lst"), path("week/topcallw.lst"),
                                          path("mervo/topcps.lst")};
  fs_.removeLeftoversOf(paths);
  EXPECT_EQ(entries("mervo"),
            (std::set<std::string>{"users.lst", "topcps.lst", ".topdlf.lst.Ab3xZ9", ".topcps.lst.Cp5Cp5"}));
  EXPECT_EQ(entries("week"), std::set<std::string>{".users.lst.Ab3xZ9"});
  EXPECT_EQ(entries("store"), std::set<std::string>{"topcps.lst"});
}

TEST_F(PosixFileSystemTest, MissingFileRelativeToCurrentDirectoryIs53) {
  fs_.changeDirectory(path());
  EXPECT_EQ(errorOf([&] { fs_.readFile("users.tor"); }), kFileNotFound);
  EXPECT_EQ(errorOf([&] { fs_.readFile("mervo/users.tor"); }), kPathNotFound);
}

TEST_F(PosixFileSystemTest, UnreadableFileIsRefused) {
  if (runningAsRoot()) GTEST_SKIP() << "needs an ordinary user: root reads any file";
  put("secret", "x");
  // With no permission bits the file still exists and can be found, so the refusal must differ
  // from that of a missing file.
  std::filesystem::permissions(path("secret"), std::filesystem::perms::none);
  EXPECT_EQ(errorOf([&] { fs_.readFile(path("secret")); }), kPathFileAccessError);
}

TEST_F(PosixFileSystemTest, FailuresOfCreating) {
  put("file", "old");
  makeDirectory("sub");
  struct Case {
    std::string name;
    int expected;
  };
  const Case cases[] = {
      {"nodir/users.lst", kPathNotFound},
      {"file/users.lst", kPathNotFound},
      {"sub", kPathFileAccessError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The result of create is never written to or committed, so the number has to come from create
    // itself.
    EXPECT_EQ(errorOf([&] { fs_.create(path(c.name)); }), c.expected);
  }
  EXPECT_EQ(get("file"), "old");
  // The exact set shows that no temporary file stayed behind after a refusal, and the next line
  // asks the same of the directory that was named as target.
  EXPECT_EQ(entries(), (std::set<std::string>{"file", "sub"}));
  EXPECT_TRUE(entries("sub").empty());
}

TEST_F(PosixFileSystemTest, ReadOnlyFileOrDirectoryRefusesCreating) {
  if (runningAsRoot()) GTEST_SKIP() << "needs an ordinary user: root writes over any permission bits";
  put("users.lst", "old");
  ::chmod(path("users.lst").c_str(), 0444);
  // A rename over the file needs write permission on its directory only, which is granted here.
  // The refusal therefore depends on the file's own mode 0444 being looked at.
  EXPECT_EQ(errorOf([&] { fs_.create(path("users.lst")); }), kPathFileAccessError);
  // An editor's look before it opens refuses what the save would.
  EXPECT_EQ(errorOf([&] { fs_.checkReplaceable(path("users.lst")); }), kPathFileAccessError);
  EXPECT_EQ(get("users.lst"), "old");

  makeDirectory("locked");
  put("locked/setup.dat", "old");
  ::chmod(path("locked").c_str(), 0555);
  EXPECT_EQ(errorOf([&] { fs_.create(path("locked/users.lst")); }), kPathFileAccessError);
  // A directory of mode 0555 takes no new names and lets none be replaced, so the check must
  // refuse a file that is absent as well as one that is there and writable itself.
  for (const char* name : {"locked/users.lst", "locked/setup.dat"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(errorOf([&] { fs_.checkReplaceable(path(name)); }), kPathFileAccessError);
  }
  ::chmod(path("locked").c_str(), 0755);
  // With the directory writable again both checks must return without throwing, for an existing
  // file and for a new one.
  fs_.checkReplaceable(path("locked/setup.dat"));
  fs_.checkReplaceable(path("locked/new.dat"));
  EXPECT_EQ(entries(), (std::set<std::string>{"users.lst", "locked"}));
  // The check on new.dat only looked: it must not have created the file.
  EXPECT_EQ(entries("locked"), (std::set<std::string>{"setup.dat"}));
}

TEST_F(PosixFileSystemTest, ChangesDirectory) {
  makeDirectory("tornado/mervo");
  put("tornado/users.tor", "records");
  fs_.changeDirectory(path("tornado"));
  EXPECT_EQ(fs_.readFile("users.tor"), "records");
  // Writing, too, has to follow the changed directory. The get below names the file from the
  // scratch directory, which proves where it landed.
  replaceFile(fs_, "mervo/stat.lst", "0\r\n");
  EXPECT_EQ(get("tornado/mervo/stat.lst"), "0\r\n");
  // The second change is relative to the first, so it leads to tornado/mervo.
  fs_.changeDirectory("mervo");
  EXPECT_EQ(fs_.readFile("stat.lst"), "0\r\n");
}

TEST_F(PosixFileSystemTest, FailuresOfChangingDirectory) {
  put("file", "x");
  struct Case {
    std::string path;
    int expected;
  };
  const Case cases[] = {
      {"", kPathNotFound},
      {path("missing"), kPathNotFound},
      {path("missing/deeper"), kPathNotFound},
      {path("file"), kPathNotFound},
  };
  fs_.changeDirectory(path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(errorOf([&] { fs_.changeDirectory(c.path); }), c.expected);
    // A failed change leaves the current directory where it was.
    EXPECT_EQ(std::filesystem::current_path(), path());
  }
}

TEST_F(PosixFileSystemTest, DirectoryWithoutSearchPermissionIsRefused) {
  if (runningAsRoot()) GTEST_SKIP() << "needs an ordinary user: root enters any directory";
  makeDirectory("closed");
  ::chmod(path("closed").c_str(), 0);
  // The directory exists but may not be entered, which has to be told apart from the missing path
  // of the test above.
  EXPECT_EQ(errorOf([&] { fs_.changeDirectory(path("closed")); }), kPathFileAccessError);
  ::chmod(path("closed").c_str(), 0755);
}

// A FIFO would hold an open (or a read) until another program came; a
// device has no end. Each is refused before anything waits on it, with
// words that say what the file is.
TEST_F(PosixFileSystemTest, FilesThatAreNotRegularAreRefusedBeforeAnythingWaits) {
  ASSERT_EQ(::mkfifo(path("users.tor").c_str(), 0644), 0);
  struct Case {
    std::string path;
    const char* kind;
  };
  const Case cases[] = {{path("users.tor"), "a FIFO"}, {"/dev/zero", "a character device"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    for (int call = 0; call < 3; ++call) {
      const std::optional<RunError> failure = failureOf([&] {
        if (call == 0) fs_.readFile(c.path);
        if (call == 1) fs_.openRead(c.path);
        if (call == 2) fs_.fileLength(c.path);
      });
      ASSERT_TRUE(failure.has_value());
      EXPECT_EQ(failure->number(), kPathFileAccessError);
      EXPECT_EQ(failure->facts().path, c.path);
      EXPECT_EQ(failure->facts().kind, FailureKind::NotRegularFile);
      EXPECT_EQ(failure->facts().value.rfind(c.kind, 0), 0u) << failure->facts().value;
    }
  }
  // As an output target the FIFO is refused too, and stays as it was.
  EXPECT_EQ(errorOf([&] { fs_.create(path("users.tor")); }), kPathFileAccessError);
  EXPECT_TRUE(std::filesystem::is_fifo(path("users.tor")));
  EXPECT_EQ(entries(), std::set<std::string>{"users.tor"});
}

TEST_F(PosixFileSystemTest, ALargeFileIsRefusedAsASettingsFileWithoutBeingRead) {
  // Sparse: a gigabyte that costs nothing to make, and no CR in it.
  { std::ofstream out(path("setup.dat"), std::ios::binary); }
  std::filesystem::resize_file(path("setup.dat"), std::uintmax_t{1} << 30);
  const std::optional<RunError> failure = failureOf([&] { fs_.readFile(path("setup.dat")); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->number(), kOutOfStringSpace);
  EXPECT_EQ(failure->facts().kind, FailureKind::FileTooLarge);
  EXPECT_EQ(failure->facts().count, 64);
  EXPECT_EQ(failure->facts().shownPath, path("setup.dat"));
}

// Another run holds the directory: the wait is bounded, a signal ends it,
// and once the other run is gone the lock is taken.
TEST_F(PosixFileSystemTest, ALockWaitEndsInTimeOrAtASignal) {
  UniqueFd other(::open(path().c_str(), O_RDONLY | O_DIRECTORY));
  ASSERT_EQ(::flock(other.get(), LOCK_EX), 0);
  using std::chrono::milliseconds;
  const auto started = std::chrono::steady_clock::now();
  PosixFileSystem patient({.pendingSignal = {}, .lockWait = milliseconds(200), .unnamedTemporaries = true});
  EXPECT_EQ(errorOf([&] { patient.lockDirectory(path()); }), kPermissionDenied);
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_GE(waited, milliseconds(200));
  EXPECT_LT(waited, milliseconds(2000));

  int looks = 0;
  PosixFileSystem signalled({.pendingSignal = [&looks] { return ++looks < 3 ? 0 : SIGTERM; },
                             .lockWait = milliseconds(60'000),
                             .unnamedTemporaries = true});
  try {
    signalled.lockDirectory(path());
    ADD_FAILURE() << "the signal went unnoticed";
  } catch (const ProgramInterrupted& interrupted) {
    EXPECT_EQ(interrupted.signal(), SIGTERM);
  }
  EXPECT_EQ(looks, 3);

  other.reset();
  auto lock = patient.lockDirectory(path());
  EXPECT_TRUE(entries().empty());
}

// The SysOp hears of a wait as it begins, and of its end however it ends;
// a lock that is free at once, or a run that may not wait, says nothing.
TEST_F(PosixFileSystemTest, ALockWaitIsToldWhenItBeginsAndWhenItEnds) {
  using std::chrono::milliseconds;
  enum class Holder { None, LetsGoWhenTold, Stays };
  enum class Outcome { Locked, Busy, Signalled };
  struct Case {
    const char* name;
    Holder holder;
    milliseconds wait;
    bool signal;
    Outcome outcome;
    const char* told;
  };
  const Case cases[] = {
      {"free at once", Holder::None, milliseconds(5'000), false, Outcome::Locked, ""},
      {"the other run ends during the wait", Holder::LetsGoWhenTold, milliseconds(60'000), false,
       Outcome::Locked, "begins ends "},
      {"the wait runs out", Holder::Stays, milliseconds(150), false, Outcome::Busy, "begins ends "},
      {"no wait at all", Holder::Stays, milliseconds(0), false, Outcome::Busy, ""},
      {"a signal ends the wait", Holder::Stays, milliseconds(60'000), true, Outcome::Signalled,
       "begins ends "},
  };
  const std::string whole = std::filesystem::absolute(path()).string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UniqueFd other;
    if (c.holder != Holder::None) {
      other = UniqueFd(::open(path().c_str(), O_RDONLY | O_DIRECTORY));
      ASSERT_EQ(::flock(other.get(), LOCK_EX), 0);
    }
    std::string told;
    int looks = 0;
    PosixFileSystem fs(
        {.pendingSignal = [&] { return c.signal && !told.empty() && ++looks > 2 ? SIGTERM : 0; },
         .lockWait = c.wait,
         .unnamedTemporaries = true,
         .locksUnavailable = {},
         .lockWaitBegins =
             [&](const std::string& directory, milliseconds wait) {
               told += "begins ";
               EXPECT_EQ(directory, whole);
               EXPECT_EQ(wait, c.wait);
               // Told while the other run still holds it.
               const UniqueFd probe(::open(path().c_str(), O_RDONLY | O_DIRECTORY));
               EXPECT_NE(::flock(probe.get(), LOCK_EX | LOCK_NB), 0);
               if (c.holder == Holder::LetsGoWhenTold) other.reset();
             },
         .lockWaitEnds = [&] { told += "ends "; }});
    Outcome outcome = Outcome::Locked;
    try {
      fs.lockDirectory(path());
    } catch (const RunError& error) {
      EXPECT_EQ(error.number(), kPermissionDenied);
      outcome = Outcome::Busy;
    } catch (const ProgramInterrupted& interrupted) {
      EXPECT_EQ(interrupted.signal(), SIGTERM);
      outcome = Outcome::Signalled;
    }
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(told, c.told);
  }
}

// What tells whether a page would land on one of the program's own files:
// one file under every name that reaches it, and where a name that reaches
// none would create one.
TEST_F(PosixFileSystemTest, IdentityAndResolvedPathSeeThroughEveryOtherName) {
  makeDirectory("bbs/mervo");
  makeDirectory("www");
  put("bbs/users.tor", "users");
  ASSERT_EQ(::link(path("bbs/users.tor").c_str(), path("www/hard.html").c_str()), 0);
  std::filesystem::create_symlink("../bbs/users.tor", path("www/soft.html"));
  std::filesystem::create_symlink("../bbs/mervo/new.lst", path("www/dangling.html"));
  std::filesystem::create_symlink("../bbs", path("www/bbs"));
  const auto users = fs_.fileIdentity(path("bbs/users.tor"));
  ASSERT_TRUE(users);
  for (const char* other : {"www/hard.html", "www/soft.html", "www/../bbs/users.tor", "www/bbs/users.tor"}) {
    SCOPED_TRACE(other);
    const auto identity = fs_.fileIdentity(path(other));
    ASSERT_TRUE(identity);
    EXPECT_TRUE(identity->sameFileAs(*users));
  }
  EXPECT_FALSE(fs_.fileIdentity(path("www/dangling.html")));
  EXPECT_FALSE(fs_.fileIdentity(path("www/none.html")));

  const std::string real = std::filesystem::canonical(path()).string();
  struct Case {
    const char* name;
    std::string resolved;
  };
  const Case cases[] = {
      {"www/soft.html", real + "/bbs/users.tor"},
      {"www/dangling.html", real + "/bbs/mervo/new.lst"},
      {"www/bbs/mervo/stat.lst", real + "/bbs/mervo/stat.lst"},
      {"www/../bbs/./mervo//stat.lst", real + "/bbs/mervo/stat.lst"},
      {"www/missing/../../bbs/setup.dat", real + "/bbs/setup.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs_.resolvedPath(path(c.name)), c.resolved);
  }
  std::filesystem::current_path(path("www"));
  EXPECT_EQ(fs_.resolvedPath("bbs/users.tor"), real + "/bbs/users.tor");
}

TEST_F(PosixFileSystemTest, IdentityChangesWithEveryWriteAndEveryReplacement) {
  put("users.tor", "first");
  const auto first = fs_.fileIdentity(path("users.tor"));
  ASSERT_TRUE(first);
  EXPECT_EQ(fs_.fileIdentity(path("users.tor")), first);
  // Rewritten in place with bytes of the same length.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Both texts have five bytes and the file stays the same, so only its times can tell the write.
  // File times may advance in coarse ticks, hence the pause before it.
  put("users.tor", "again");
  const auto rewritten = fs_.fileIdentity(path("users.tor"));
  ASSERT_TRUE(rewritten);
  EXPECT_NE(rewritten, first);
  // A rewrite changes the identity as a whole but not which file it is; the replacement below
  // changes both.
  EXPECT_TRUE(rewritten->sameFileAs(*first));
  // Replaced by a rename, as Tornado may.
  replaceFile(fs_, path("users.tor"), "again");
  const auto replaced = fs_.fileIdentity(path("users.tor"));
  ASSERT_TRUE(replaced);
  EXPECT_FALSE(replaced->sameFileAs(*first));
}

}  // namespace
}  // namespace mervo
