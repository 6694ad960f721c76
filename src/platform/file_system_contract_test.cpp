// What every FileSystem promises, checked on the real one (in a scratch
// directory) and on the in-memory double alike, so that the double the
// other tests run on cannot drift from the system it stands for.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "files/file_paths.h"
#include "files/file_system.h"
#include "platform/posix_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/run_error_checks.h"
#include "testing/scratch_directory.h"

namespace mervo {
namespace {

// A scratch directory on the real file system. No lock wait: a directory
// already held fails at once, as in the double.
class PosixWorld {
 public:
  FileSystem& fs() { return fs_; }
  std::string path(const std::string& name) const { return scratch_.path(name); }
  void plant(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    scratch_.put(name, bytes);
  }
  void plantDirectory(const std::string& name) { scratch_.makeDirectory(name); }

 private:
  ScratchDirectory scratch_;
  PosixFileSystem fs_{
      {.pendingSignal = {}, .lockWait = std::chrono::milliseconds(0), .unnamedTemporaries = true}};
};

// The same members as PosixWorld under the same names, since the fixture is a template that calls
// them on either. Paths start at "/scratch", which exists only in the double.
class MemoryWorld {
 public:
  MemoryWorld() { fs_.addDirectory("/scratch"); }
  FileSystem& fs() { return fs_; }
  std::string path(const std::string& name) const { return name.empty() ? "/scratch" : "/scratch/" + name; }
  void plant(const std::string& name, const std::string& bytes) { fs_.addFile(path(name), bytes); }
  void plantDirectory(const std::string& name) { fs_.addDirectory(path(name)); }

 private:
  MemoryFileSystem fs_;
};

// Each test gets a new fixture and with it a new world, so nothing planted in one test shows in
// another. World is a template parameter, which is why the tests reach these members through
// this->.
template <typename World>
class FileSystemContract : public ::testing::Test {
 protected:
  FileSystem& fs() { return world_.fs(); }
  std::string path(const std::string& name) const { return world_.path(name); }
  // A set, because the order in which a directory lists its entries is not part of the contract.
  std::set<std::string> names(const std::string& directory = "") {
    auto listed = fs().listDirectory(path(directory));
    return {listed.begin(), listed.end()};
  }
  std::string read(const std::string& name) { return fs().readFile(path(name)); }

  World world_;
};

using Worlds = ::testing::Types<PosixWorld, MemoryWorld>;
class WorldNames {
 public:
  // GoogleTest calls this with the position of the type in Worlds; the result replaces that number
  // in the test names.
  template <typename T>
  static std::string GetName(int) {
    return std::is_same_v<T, PosixWorld> ? "Posix" : "Memory";
  }
};
TYPED_TEST_SUITE(FileSystemContract, Worlds, WorldNames);

TYPED_TEST(FileSystemContract, ReadsFilesWholeAndInBlocks) {
  this->world_.plant("setup.dat", "C:\\TORNADO\r\n");
  this->world_.plant("users.tor", std::string(1000, 'u'));
  // Exactly the limit must still be read whole; one byte more, below, must be refused.
  this->world_.plant("big.dat", std::string(kMaxWholeFileBytes, 'b'));
  this->world_.plant("huge.dat", std::string(kMaxWholeFileBytes + 1, 'h'));
  EXPECT_EQ(this->read("setup.dat"), "C:\\TORNADO\r\n");
  EXPECT_EQ(this->fs().fileLength(this->path("users.tor")), 1000u);
  EXPECT_EQ(this->read("big.dat").size(), kMaxWholeFileBytes);
  EXPECT_EQ(errorOf([&] { this->read("huge.dat"); }), kOutOfStringSpace);
  auto input = this->fs().openRead(this->path("users.tor"));
  // Blocks of 624 over 1000 bytes: a full one, then the remaining 376, then 0 for the end. A short
  // count before the end would break the contract.
  std::string block(624, '\0');
  EXPECT_EQ(input->read(block.data(), block.size()), 624u);
  EXPECT_EQ(input->read(block.data(), block.size()), 376u);
  EXPECT_EQ(input->read(block.data(), block.size()), 0u);
}

TYPED_TEST(FileSystemContract, FailuresOfReadingAndOfChangingDirectory) {
  this->world_.plantDirectory("sub");
  struct Case {
    const char* name;
    int expected;
  };
  // The first two both fail because a name does not exist; whether the parent directory is there
  // tells them apart. The third exists but is a directory, which Linux would open for reading.
  for (const Case& c : {Case{"missing", kFileNotFound}, Case{"nodir/missing", kPathNotFound},
                        Case{"sub", kPathFileAccessError}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(errorOf([&] { this->read(c.name); }), c.expected);
    EXPECT_EQ(errorOf([&] { this->fs().openRead(this->path(c.name)); }), c.expected);
  }
  EXPECT_EQ(errorOf([&] { this->fs().changeDirectory(""); }), kPathNotFound);
  EXPECT_EQ(errorOf([&] { this->fs().changeDirectory(this->path("missing")); }), kPathNotFound);
  EXPECT_EQ(errorOf([&] { this->fs().listDirectory(this->path("missing")); }), kPathNotFound);
}

TYPED_TEST(FileSystemContract, ReplacesFilesAndLeavesNothingOfItsOwn) {
  this->world_.plant("mervo/users.lst", "old");
  // From here the outputs are named relative to the current directory while read() uses whole
  // paths, so both ways must lead to the same file.
  this->fs().changeDirectory(this->path(""));
  replaceFile(this->fs(), "mervo/users.lst", "new");
  replaceFile(this->fs(), "mervo/stat.lst", "15\r\n");
  EXPECT_EQ(this->read("mervo/users.lst"), "new");
  EXPECT_EQ(this->read("mervo/stat.lst"), "15\r\n");
  EXPECT_EQ(this->names("mervo"), (std::set<std::string>{"users.lst", "stat.lst"}));
  EXPECT_EQ(errorOf([&] { this->fs().create("nodir/users.lst"); }), kPathNotFound);
  // A directory standing where the output should go is refused at create(), before anything is
  // written.
  EXPECT_EQ(errorOf([&] { this->fs().create("mervo"); }), kPathFileAccessError);
}

// While a file is written, nothing but one hidden name of the program's own
// pattern may show beside it; an abandoned file leaves nothing.
TYPED_TEST(FileSystemContract, AnOutputFileOnlyEverShowsUnderAHiddenNameOfItsOwn) {
  this->world_.plant("users.lst", "old");
  {
    auto file = this->fs().create(this->path("users.lst"));
    file->write("new");
    file->prepare();
    // prepare() ends the writing; later bytes are refused instead of being added to a finished
    // file.
    EXPECT_EQ(errorOf([&] { file->write("late"); }), kIllegalCall);
    auto seen = this->names();
    // The old file and one hidden name: after prepare() the output has a name in the directory,
    // even where it could be written without one.
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& name : seen)
      EXPECT_TRUE(name == "users.lst" || isHiddenNameOf(name, "users.lst")) << name;
    EXPECT_EQ(this->read("users.lst"), "old");
  }
  // The block has destroyed the output without a commit, which must take the hidden name away too.
  EXPECT_EQ(this->names(), std::set<std::string>{"users.lst"});
  EXPECT_EQ(this->read("users.lst"), "old");
}

TYPED_TEST(FileSystemContract, AGroupTakesItsPlaceTogether) {
  this->world_.plant("a.lst", "old a");
  // Each file gets its own name as its contents, so a mix-up between members of the group would
  // show below.
  std::vector<std::unique_ptr<OutputFile>> group;
  for (const char* name : {"a.lst", "b.lst"})
    group.push_back(prepareFile(this->fs(), this->path(name), name));
  EXPECT_EQ(this->read("a.lst"), "old a");
  commitTogether(group);
  // Destroying the committed outputs must not remove the files that have just taken their place.
  group.clear();
  EXPECT_EQ(this->read("a.lst"), "a.lst");
  EXPECT_EQ(this->read("b.lst"), "b.lst");
  EXPECT_EQ(this->names(), (std::set<std::string>{"a.lst", "b.lst"}));
}

TYPED_TEST(FileSystemContract, ADirectoryIsHeldByOneLockAtATimeAndLeavesNoFile) {
  this->world_.plantDirectory("bbs");
  {
    auto held = this->fs().lockDirectory(this->path("bbs"));
    const std::optional<RunError> busy = failureOf([&] { this->fs().lockDirectory(this->path("bbs")); });
    ASSERT_TRUE(busy.has_value());
    EXPECT_EQ(busy->number(), kPermissionDenied);
    EXPECT_EQ(busy->facts().kind, FailureKind::DirectoryBusy);
    // Another directory is free.
    this->fs().lockDirectory(this->path(""));
  }
  this->fs().lockDirectory(this->path("bbs"));
  EXPECT_TRUE(this->names("bbs").empty());
  EXPECT_EQ(errorOf([&] { this->fs().lockDirectory(this->path("missing")); }), kPathNotFound);
}

TYPED_TEST(FileSystemContract, LeftoversOfADeadRunGoAndNothingElse) {
  // Near misses: a suffix of seven or three characters instead of six, no leading dot, another
  // file's name, or no likeness at all.
  const std::vector<std::string> kept = {"users.lst",        ".users.lst.planted", ".users.lst.Ab3",
                                         "users.lst.Ab3xZ9", ".stat.lst.Ab3xZ9",   "notes.txt"};
  for (const auto& name : kept) this->world_.plant("mervo/" + name, "kept");
  // An older run's leftovers of the same name in another case go too.
  for (const char* name : {".users.lst.Ab3xZ9", ".users.lst.tmp001", ".users.lst.000000", ".USERS.LST.q1W2e3",
                           ".Users.Lst.Zz9Yy8"})
    this->world_.plant(std::string("mervo/") + name, "left over");
  this->fs().removeLeftovers(this->path("mervo/users.lst"));
  EXPECT_EQ(this->names("mervo"), std::set<std::string>(kept.begin(), kept.end()));
  // Nothing to remove, or no such directory: no failure.
  this->fs().removeLeftovers(this->path("mervo/users.lst"));
  this->fs().removeLeftovers(this->path("missing/users.lst"));
}

// What the list run compares: a file's identity is there exactly while the
// file is, stays while nothing touches it and changes when the file is
// replaced; a name resolves to one whole path whatever way it is written.
TYPED_TEST(FileSystemContract, IdentityFollowsTheFileAndPathsResolveWhole) {
  this->world_.plant("users.tor", "first");
  this->world_.plantDirectory("mervo");
  FileSystem& fs = this->fs();
  EXPECT_FALSE(fs.fileIdentity(this->path("missing")));
  const auto first = fs.fileIdentity(this->path("users.tor"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size, 5u);
  EXPECT_EQ(fs.fileIdentity(this->path("users.tor")), first);
  EXPECT_TRUE(fs.fileIdentity(this->path("mervo/../users.tor"))->sameFileAs(*first));
  // Seven bytes replace five, so the size alone makes the two identities differ, whatever inode or
  // time the new file gets.
  replaceFile(fs, this->path("users.tor"), "second!");
  const auto replaced = fs.fileIdentity(this->path("users.tor"));
  ASSERT_TRUE(replaced);
  EXPECT_NE(replaced, first);
  EXPECT_EQ(replaced->size, 7u);

  const std::string whole = fs.resolvedPath(this->path("users.tor"));
  ASSERT_EQ(whole.front(), '/');
  // "/users.tor" is ten characters long.
  EXPECT_EQ(whole.substr(whole.size() - 10), "/users.tor");
  fs.changeDirectory(this->path("mervo"));
  EXPECT_EQ(fs.resolvedPath("../users.tor"), whole);
  EXPECT_EQ(fs.resolvedPath("./.././mervo/../users.tor"), whole);
  // "missing" does not exist, so it is cancelled against the ".." after it by text alone.
  EXPECT_EQ(fs.resolvedPath("missing/../../users.tor"), whole);
  // A file yet to be written resolves too, through its directory.
  EXPECT_EQ(fs.resolvedPath("new.lst"), fs.resolvedPath(this->path("mervo")) + "/new.lst");
  EXPECT_NO_THROW(fs.checkOutputLinks("new.lst"));
}

}  // namespace
}  // namespace mervo
