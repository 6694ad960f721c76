#include "platform/posix_kept_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/file_system.h"
#include "platform/posix_file_system.h"
#include "testing/scratch_directory.h"

namespace mervo {
namespace {

class KeptFileRemoverTest : public ::testing::Test, protected ScratchDirectory {};

TEST_F(KeptFileRemoverTest, EveryFileHandedOverIsGoneOnceDrainedAndAtTheEnd) {
  for (const bool drained : {true, false}) {
    SCOPED_TRACE(drained ? "drained" : "ended");
    std::set<std::string> kept = {"kept"};
    put("kept", "not handed over");
    {
      KeptFileRemover remover;
      for (int i = 0; i < 50; ++i) {
        put("old" + std::to_string(i), std::string(4096, 'x'));
        remover.remove(path("old" + std::to_string(i)));
      }
      remover.remove(path("never-there"));
      // A relative name is the current directory's when handed over.
      put("relative", "old");
      std::filesystem::current_path(path());
      remover.remove("relative");
      std::filesystem::current_path("/");
      if (drained) {
        remover.drain();
        EXPECT_EQ(entries(), kept);
      }
    }
    EXPECT_EQ(entries(), kept);
  }
}

// The run's file system: the old files of a commit go while the run goes
// on, and are gone when the directory's lock lets go, or at the end of the
// file system, whichever comes first.
TEST_F(KeptFileRemoverTest, AGroupsOldFilesAreGoneWhenTheLockLetsGoOrTheFileSystemEnds) {
  const char* names[] = {"users.lst", "stat.lst", "topcall.lst"};
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "under the lock" : "without it");
    makeDirectory("mervo");
    for (const char* name : names) put(std::string("mervo/") + name, std::string("old ") + name);
    {
      PosixFileSystemOptions options;
      options.oldFilesGoAside = true;
      PosixFileSystem fs(std::move(options));
      std::unique_ptr<DirectoryLock> lock;
      if (locked) lock = fs.lockDirectory(path("mervo"));
      std::vector<std::unique_ptr<OutputFile>> files;
      for (const char* name : names) {
        files.push_back(fs.create(path(std::string("mervo/") + name)));
        files.back()->write(std::string("new ") + name);
      }
      commitTogether(files);
      for (const char* name : names) EXPECT_EQ(get(std::string("mervo/") + name), std::string("new ") + name);
      files.clear();
      if (locked) {
        lock.reset();
        EXPECT_EQ(entries("mervo"), (std::set<std::string>{"users.lst", "stat.lst", "topcall.lst"}));
      }
    }
    EXPECT_EQ(entries("mervo"), (std::set<std::string>{"users.lst", "stat.lst", "topcall.lst"}));
  }
}

}  // namespace
}  // namespace mervo
