#include "config/tornado_directory.h"

#include <gtest/gtest.h>

#include <optional>

#include "testing/memory_file_system.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

TEST(TornadoDirectory, DosPathsAreTheOnesWithADriveOrABackslash) {
  for (const char* dos :
       {"C:\\TORNADO", "c:\\tornado", "D:tornado", "C:", "\\TORNADO", "tornado\\files", "z:/bbs"}) {
    EXPECT_TRUE(isDosPath(dos)) << dos;
  }
  // Near misses: in "/srv/a:b" and "./C:" the colon is not the second character, and the empty
  // string must not be indexed.
  for (const char* linux : {"/srv/tornado", "tornado", "", "/srv/a:b", "1:/bbs", "./C:"}) {
    EXPECT_FALSE(isDosPath(linux)) << linux;
  }
}

TEST(TornadoDirectory, ADosPathIs76WithWordsAndChangesNoDirectory) {
  MemoryFileSystem fs;
  fs.addDirectory("/start");
  fs.changeDirectory("/start");
  const std::optional<RunError> failure = failureOf([&] { enterTornadoDirectory(fs, "C:\\TORNADO"); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->number(), kPathNotFound);
  EXPECT_EQ(failure->facts().path, "C:\\TORNADO");
  EXPECT_EQ(failure->facts().kind, FailureKind::DosTornadoPath);
  EXPECT_EQ(failure->facts().value, "setup.dat");
  EXPECT_EQ(fs.currentDirectory(), "/start");
  fs.addDirectory("/srv/tornado");
  enterTornadoDirectory(fs, "/srv/tornado");
  EXPECT_EQ(fs.currentDirectory(), "/srv/tornado");
  EXPECT_EQ(errorOf([&] { enterTornadoDirectory(fs, "/srv/none"); }), kPathNotFound);
}

}  // namespace
}  // namespace mervo
