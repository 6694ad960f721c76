#include "files/dos_name_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <optional>

#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

using Files = std::map<std::string, std::string>;

// The in-memory disk, counting how often a directory is listed.
class CountingDisk : public MemoryFileSystem {
 public:
  std::vector<std::string> listDirectory(const std::string& path) override {
    ++listings[path];
    return MemoryFileSystem::listDirectory(path);
  }
  std::map<std::string, int> listings;
};

class DosNameFileSystemTest : public ::testing::Test {
 protected:
  DosNameFileSystemTest() {
    disk.addFile("/bbs/USERS.TOR", "users");
    disk.addFile("/bbs/MERVO/TOPCALL.LST", "old");
    disk.addFile("/start/Setup.Dat", "setup");
    disk.changeDirectory("/start");
  }
  CountingDisk disk;
  DosNameFileSystem fs{disk, "/start"};
};

TEST_F(DosNameFileSystemTest, TheProgramsNamesAreFoundInAnyCase) {
  EXPECT_EQ(fs.readFile("setup.dat"), "setup");
  EXPECT_EQ(fs.foundName("setup.dat"), "Setup.Dat");
  fs.changeDirectory("/bbs");
  EXPECT_EQ(fs.fileLength("users.tor"), 5u);
  EXPECT_EQ(fs.readFile("mervo/topcall.lst"), "old");
  EXPECT_EQ(errorOf([&] { fs.readFile("mervo/topcps.lst"); }), kFileNotFound);
  EXPECT_EQ(errorOf([&] { fs.readFile("setup.dat"); }), kFileNotFound);
}

TEST_F(DosNameFileSystemTest, AReplacedFileKeepsItsSpellingAndANewOneTakesItsDirectorysCase) {
  fs.changeDirectory("/bbs");
  replaceFile(fs, "mervo/topcall.lst", "new");
  replaceFile(fs, "mervo/topcps.lst", "cps");
  // Found again under the spelling just given, not created twice.
  replaceFile(fs, "mervo/topcps.lst", "cps2");
  disk.addDirectory("/bbs/lower");
  replaceFile(fs, "lower/topcps.lst", "low");
  EXPECT_EQ(disk.files(), (Files{{"/bbs/USERS.TOR", "users"},
                                 {"/bbs/MERVO/TOPCALL.LST", "new"},
                                 {"/bbs/MERVO/TOPCPS.LST", "cps2"},
                                 {"/bbs/lower/topcps.lst", "low"},
                                 {"/start/Setup.Dat", "setup"}}));
}

TEST_F(DosNameFileSystemTest, TwoSpellingsOfANameAre75AndNothingIsWritten) {
  disk.addFile("/bbs/MERVO/topcall.lst", "stale");
  disk.addFile("/bbs/users.tor", "twin");
  fs.changeDirectory("/bbs");
  const Files before = disk.files();
  const std::optional<RunError> failure = failureOf([&] { fs.create("mervo/topcall.lst"); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->number(), kPathFileAccessError);
  EXPECT_EQ(failure->facts().path, "/bbs/MERVO/topcall.lst");
  EXPECT_EQ(failure->facts().kind, FailureKind::TwoSpellings);
  EXPECT_EQ(failure->facts().spellings,
            (std::vector<std::string>{"/bbs/MERVO/TOPCALL.LST", "/bbs/MERVO/topcall.lst"}));
  EXPECT_EQ(errorOf([&] { fs.openRead("users.tor"); }), kPathFileAccessError);
  EXPECT_EQ(errorOf([&] { fs.fileLength("USERS.TOR"); }), kPathFileAccessError);
  EXPECT_EQ(disk.files(), before);
  EXPECT_EQ(disk.openOutputs(), 0);
}

TEST_F(DosNameFileSystemTest, TheSysOpsPathIsUsedAsWrittenAndLookedUpOnlyWhereMissing) {
  disk.addDirectory("/srv/tornado/Data");
  disk.addDirectory("/srv/tornado/DATA");
  disk.addDirectory("/srv/dos2/TORNADO");
  disk.addDirectory("/srv/Tornado");
  // As written, although another spelling sits beside it.
  fs.changeDirectory("/srv/tornado/Data");
  EXPECT_EQ(disk.currentDirectory(), "/srv/tornado/Data");
  fs.changeDirectory("/SRV/DOS2/tornado/");
  EXPECT_EQ(disk.currentDirectory(), "/srv/dos2/TORNADO");
  fs.changeDirectory("..");
  fs.changeDirectory("Tornado");
  EXPECT_EQ(disk.currentDirectory(), "/srv/dos2/TORNADO");
  // One match per missing part: two are a failure, none is a missing directory.
  EXPECT_EQ(errorOf([&] { fs.changeDirectory("/srv/tornado/data"); }), kPathFileAccessError);
  EXPECT_EQ(errorOf([&] { fs.changeDirectory("/SRV/TORNADO"); }), kPathFileAccessError);
  EXPECT_EQ(errorOf([&] { fs.changeDirectory("/srv/tornado/none"); }), kPathNotFound);
  EXPECT_EQ(errorOf([&] { fs.changeDirectory(""); }), kPathNotFound);
  EXPECT_EQ(disk.currentDirectory(), "/srv/dos2/TORNADO");
  // An absolute file name is the SysOp's too.
  disk.addFile("/srv/tornado/Data/x.ini", "x");
  disk.addFile("/srv/tornado/Data/X.INI", "X");
  EXPECT_EQ(fs.readFile("/srv/tornado/Data/X.INI"), "X");
  EXPECT_EQ(fs.readFile("/SRV/tornado/Data/x.ini"), "x");
}

TEST_F(DosNameFileSystemTest, EachDirectoryIsListedOncePerCurrentDirectory) {
  fs.changeDirectory("/bbs");
  for (int i = 0; i < 3; ++i) {
    fs.fileLength("users.tor");
    fs.openRead("users.tor");
    fs.create("mervo/users.lst");
    fs.create("mervo/stat.lst");
  }
  EXPECT_EQ(disk.listings, (std::map<std::string, int>{{".", 1}, {"MERVO", 1}}));
  fs.changeDirectory("/bbs");
  fs.fileLength("users.tor");
  EXPECT_EQ(disk.listings["."], 2);
}

// A directory with search (x) but no read (r) permission hides the names in
// it: a file may still be read by its name as written, but nothing is made
// there, since the name made could be a second spelling of one unseen.
TEST_F(DosNameFileSystemTest, NothingIsMadeInADirectoryThatMayNotBeListed) {
  class Unlisted : public CountingDisk {
   public:
    std::vector<std::string> listDirectory(const std::string& path) override {
      if (path == "MERVO" || path == "/bbs/MERVO")
        throw RunError(kPathFileAccessError, path, FailureFacts{.path = path, .systemError = EACCES});
      return CountingDisk::listDirectory(path);
    }
  } unlisted;
  unlisted.addFile("/bbs/USERS.TOR", "users");
  unlisted.addFile("/bbs/MERVO/TOPCALL.LST", "old");
  DosNameFileSystem names(unlisted, "/bbs");
  names.changeDirectory("/bbs");
  EXPECT_EQ(names.readFile("mervo/TOPCALL.LST"), "old");
  const std::pair<const char*, const char*> made[] = {{"mervo/users.lst", "MERVO/users.lst"},
                                                      {"mervo/TOPCALL.LST", "MERVO/TOPCALL.LST"},
                                                      {"/bbs/mervo/stat.lst", "/bbs/MERVO/stat.lst"}};
  for (const auto& [list, named] : made) {
    SCOPED_TRACE(list);
    const std::optional<RunError> failure = failureOf([&] { names.create(list); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number(), kPathFileAccessError);
    EXPECT_EQ(failure->facts().systemError, EACCES);
    EXPECT_EQ(failure->facts().path, named);
  }
  EXPECT_EQ(errorOf([&] { names.makeDirectory("mervo/week"); }), kPathFileAccessError);
  EXPECT_EQ(unlisted.files(), (Files{{"/bbs/USERS.TOR", "users"}, {"/bbs/MERVO/TOPCALL.LST", "old"}}));
  // A directory that is missing still fails as missing.
  EXPECT_EQ(errorOf([&] { names.create("gone/users.lst"); }), kPathNotFound);
}

TEST_F(DosNameFileSystemTest, AMissingDirectoryFailsAsItDidBefore) {
  disk.addFile("/bare/users.tor", "");
  fs.changeDirectory("/bare");
  EXPECT_EQ(errorOf([&] { fs.create("mervo/users.lst"); }), kPathNotFound);
  EXPECT_EQ(errorOf([&] { fs.changeDirectory("mervo"); }), kPathNotFound);
}

// Faults injected above the DOS names leave the words naming the disk's file.
TEST_F(DosNameFileSystemTest, FaultsAboveTheNamesKeepTheSpellingOnTheDisk) {
  FaultInjectingFileSystem faults(fs);
  EXPECT_EQ(faults.foundName("setup.dat"), "Setup.Dat");
  disk.addFile("/bbs/Users.Tor", "second");
  faults.changeDirectory("/bbs");
  EXPECT_EQ(errorOf([&] { faults.foundName("users.tor"); }), kPathFileAccessError);
  EXPECT_EQ(faults.operations().size(), 1u);  // the change of directory alone
}

// A dead run's hidden files go whatever case they spell the file in, and the
// lock is the directory's, however it is named.
TEST_F(DosNameFileSystemTest, LeftoversGoInAnyCaseAndTheLockIsTheDirectorys) {
  disk.addFile("/bbs/MERVO/.TOPCALL.LST.Ab3xZ9", "left over");
  disk.addFile("/bbs/MERVO/.USERS.LST.Ab3xZ9", "left over");
  disk.addFile("/bbs/MERVO/.topcall.lst.Ab3xZ9", "left over by a run that named it in lower case");
  disk.addFile("/bbs/MERVO/.topcall.lst.Ab3x", "not a name the program gives");
  fs.changeDirectory("/bbs");
  auto lock = fs.lockDirectory(".");
  EXPECT_TRUE(disk.locked("/bbs"));
  fs.removeLeftovers("mervo/topcall.lst");
  fs.removeLeftovers("mervo/users.lst");  // not there yet: named in the case of its directory
  EXPECT_EQ(disk.files(), (Files{{"/bbs/USERS.TOR", "users"},
                                 {"/bbs/MERVO/TOPCALL.LST", "old"},
                                 {"/bbs/MERVO/.topcall.lst.Ab3x", "not a name the program gives"},
                                 {"/start/Setup.Dat", "setup"}}));
}

// Many at once, as one by one: each path's hidden names in any case, the
// directory listed once however many paths are in it.
TEST_F(DosNameFileSystemTest, LeftoversOfManyPathsGoAsEachPathsWould) {
  disk.addFile("/bbs/MERVO/.TOPCALL.LST.Ab3xZ9", "left over");
  disk.addFile("/bbs/MERVO/.users.lst.Ab3xZ9", "left over");
  disk.addFile("/bbs/MERVO/.TOPCPS.LST.Cc3xZ9", "left over");
  disk.addFile("/bbs/MERVO/.topdlf.lst.Ab3xZ9", "another file's");
  fs.changeDirectory("/bbs");
  const std::vector<std::string> paths = {"mervo/topcall.lst", "mervo/users.lst", "mervo/topcps.lst"};
  fs.removeLeftoversOf(paths);
  EXPECT_EQ(disk.files(), (Files{{"/bbs/USERS.TOR", "users"},
                                 {"/bbs/MERVO/TOPCALL.LST", "old"},
                                 {"/bbs/MERVO/.topdlf.lst.Ab3xZ9", "another file's"},
                                 {"/start/Setup.Dat", "setup"}}));
  EXPECT_EQ(disk.listings["MERVO"], 1);
}

}  // namespace
}  // namespace mervo
