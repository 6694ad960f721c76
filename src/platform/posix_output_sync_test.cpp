// What makes a replaced list survive a crash: the new file's bytes reach the
// disk before the rename puts it in the old one's place, and the directory
// that holds the rename reaches it after.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "platform/posix_file_system.h"
#include "testing/scratch_directory.h"
#include "testing/sync_calls.h"

namespace mervo {
namespace {

class PosixOutputSyncTest : public ::testing::Test, protected ScratchDirectory {
 protected:
  ino_t inodeOf(const std::string& name) const {
    struct stat info {};
    ::stat(path(name).c_str(), &info);
    return info.st_ino;
  }

  // Where in `calls` the rename onto `name` is, the sync of the file it
  // renamed before it and the sync of `directory` after it; the test fails
  // when one is missing.
  void expectSyncedAroundRename(const std::vector<SyncCall>& calls, const std::string& name,
                                const std::string& directory) {
    SCOPED_TRACE(name);
    // (The target of a link may be named through the link's directory.)
    const auto rename = std::find_if(calls.begin(), calls.end(), [&](const SyncCall& call) {
      return call.kind == SyncCall::Kind::rename &&
             std::filesystem::weakly_canonical(call.to) == std::filesystem::weakly_canonical(path(name));
    });
    ASSERT_NE(rename, calls.end()) << "no rename onto " << name;
    const ino_t file = rename->inode;
    EXPECT_EQ(file, inodeOf(name));
    const auto isSyncOf = [](ino_t inode) {
      return
          [inode](const SyncCall& call) { return call.kind == SyncCall::Kind::sync && call.inode == inode; };
    };
    EXPECT_NE(std::find_if(calls.begin(), rename, isSyncOf(file)), rename) << "the file is not synced before";
    EXPECT_NE(std::find_if(rename, calls.end(), isSyncOf(inodeOf(directory))), calls.end())
        << "its directory is not synced after";
  }

  PosixFileSystem fs_;
};

TEST_F(PosixOutputSyncTest, AFileIsSyncedBeforeItsRenameAndItsDirectoryAfter) {
  makeDirectory("mervo");
  put("mervo/users.lst", "old");
  for (const char* name : {"mervo/users.lst", "mervo/stat.lst"}) {  // replaced, new
    SyncCallLog log;
    auto file = fs_.create(path(name));
    file->write("new lines\r\n");
    file->commit();
    expectSyncedAroundRename(log.calls(), name, "mervo");
  }
}

TEST_F(PosixOutputSyncTest, AGroupSyncsEachFileBeforeItsRenameAndEachDirectoryAfterTheLast) {
  makeDirectory("mervo");
  makeDirectory("store");
  put("mervo/users.lst", "old");
  put("store/topcps.lst", "old");
  ASSERT_EQ(::symlink("../store/topcps.lst", path("mervo/topcps.lst").c_str()), 0);
  SyncCallLog log;
  std::vector<std::unique_ptr<OutputFile>> files;
  for (const char* name : {"users.lst", "stat.lst", "topcps.lst"}) {
    files.push_back(fs_.create(path(std::string("mervo/") + name)));
    files.back()->write(name);
  }
  commitTogether(files);
  const std::vector<SyncCall> calls = log.calls();
  expectSyncedAroundRename(calls, "mervo/users.lst", "mervo");
  expectSyncedAroundRename(calls, "mervo/stat.lst", "mervo");
  // A link's target is replaced in its own directory.
  expectSyncedAroundRename(calls, "store/topcps.lst", "store");
  // A directory is synced once every file of the group is in place.
  const auto lastRename = std::find_if(calls.rbegin(), calls.rend(), [](const SyncCall& call) {
                            return call.kind == SyncCall::Kind::rename;
                          }).base();
  for (const char* directory : {"mervo", "store"}) {
    SCOPED_TRACE(directory);
    EXPECT_NE(std::find_if(lastRename, calls.end(),
                           [&](const SyncCall& call) {
                             return call.kind == SyncCall::Kind::sync && call.inode == inodeOf(directory);
                           }),
              calls.end());
  }
}

// Flushed several at once, each file of a group still reaches the disk
// before its rename.
TEST_F(PosixOutputSyncTest, FilesPreparedTogetherAreEachSyncedBeforeTheirRenames) {
  makeDirectory("mervo");
  put("mervo/topcall.lst", "old");
  SyncCallLog log;
  std::vector<std::unique_ptr<OutputFile>> files;
  std::vector<OutputFile*> group;
  std::vector<std::string> names = {"mervo/topcall.lst"};
  for (int i = 0; i < 12; ++i) names.push_back("mervo/list" + std::to_string(i) + ".lst");
  for (const std::string& name : names) {
    files.push_back(fs_.create(path(name)));
    files.back()->write(name);
    group.push_back(files.back().get());
  }
  prepareTogether(group);
  commitTogether(group);
  const std::vector<SyncCall> calls = log.calls();
  for (const std::string& name : names) expectSyncedAroundRename(calls, name, "mervo");
}

}  // namespace
}  // namespace mervo
