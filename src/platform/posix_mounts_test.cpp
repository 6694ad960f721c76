#include "platform/posix_mounts.h"

#include <gtest/gtest.h>

#include <string>

#include "files/file_paths.h"
#include "testing/scratch_directory.h"

namespace mervo {
namespace {

class PosixMountsTest : public ::testing::Test, protected ScratchDirectory {};

TEST_F(PosixMountsTest, TheLongestMountPointThatHoldsThePath) {
  put("mounts",
      "/dev/sda1 / ext4 rw,relatime 0 0\n"
      "tmpfs /srv/tornado/mervo tmpfs rw 0 0\n"
      "/dev/sdb1 /srv ext4 rw 0 0\n"
      "/dev/sdc1 /srv/torn ext4 rw 0 0\n"
      "/dev/sdd1 /mnt/my\\040disk vfat rw 0 0\n");
  const std::string table = path("mounts");
  // "/srv/torn" begins "/srv/tornado" as text but not as a directory, so users.tor belongs to
  // "/srv". The line for mervo stands before the shorter "/srv", so taking the last match would be
  // wrong.
  const std::pair<const char*, const char*> cases[] = {
      {"/srv/tornado/users.tor", "/srv"},           {"/srv/tornado/mervo/users.lst", "/srv/tornado/mervo"},
      {"/srv/tornado/mervo", "/srv/tornado/mervo"}, {"/home/bbs/setup.dat", "/"},
      {"/mnt/my disk/tornado", "/mnt/my disk"},
  };
  for (const auto& [file, mountPoint] : cases) {
    SCOPED_TRACE(file);
    EXPECT_EQ(mountPointIn(table.c_str(), file), mountPoint);
  }
  put("empty", "");
  EXPECT_EQ(mountPointIn(path("empty").c_str(), "/srv"), "");
  EXPECT_EQ(mountPointIn(path("missing").c_str(), "/srv"), "");
}

// This machine's own table: a file not yet written, in a directory not yet
// made, lies on some mount point that holds the scratch directory.
TEST_F(PosixMountsTest, AFileNotYetMadeLiesOnTheFileSystemOfItsDirectory) {
  const std::string mountPoint = mountPointOf(path("not/yet/users.lst"));
  ASSERT_FALSE(mountPoint.empty());
  EXPECT_TRUE(pathIsWithin(std::filesystem::canonical(path()).string(), mountPoint)) << mountPoint;
}

}  // namespace
}  // namespace mervo
