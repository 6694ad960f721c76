#include "platform/posix_path_access.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "testing/scratch_directory.h"

namespace mervo {
namespace {

class PosixPathAccessTest : public ::testing::Test, protected ScratchDirectory {};

// Falls back to the uid in the same form as pathAccessOf, so the owner compares equal even for a
// user with no passwd entry.
std::string runningUser() {
  const passwd* entry = ::getpwuid(::geteuid());
  return entry ? entry->pw_name : "uid " + std::to_string(::geteuid());
}

TEST_F(PosixPathAccessTest, TellsOwnerBitsAndTheLinkThatLoopsOrLeadsToNothing) {
  makeDirectory("tornado/mervo");
  put("tornado/users.tor", "x");
  ASSERT_EQ(::chmod(path("tornado/users.tor").c_str(), 0640), 0);
  // The two links name each other, so following either fails with ELOOP.
  ASSERT_EQ(::symlink("loop.b", path("tornado/mervo/loop.a").c_str()), 0);
  ASSERT_EQ(::symlink("loop.a", path("tornado/mervo/loop.b").c_str()), 0);
  ASSERT_EQ(::symlink("/nowhere-at-all", path("tornado/gone").c_str()), 0);

  const PathAccess file = pathAccessOf(path("tornado/users.tor"));
  EXPECT_TRUE(file.exists);
  EXPECT_EQ(file.owner, runningUser());
  EXPECT_EQ(file.bits, 0640u);
  EXPECT_TRUE(file.mayRead);
  EXPECT_TRUE(file.loopingLink.empty());
  EXPECT_TRUE(file.danglingLink.empty());

  // In the second case the walk passes the directories tornado and mervo, finds that loop.b is a
  // link stat cannot follow, and stops there: users.lst is never looked at. The last case meets no
  // link, so all three texts stay empty.
  struct Case {
    const char* what;
    std::string path, looping, dangling, target;
  } cases[] = {
      {"the path itself loops", path("tornado/mervo/loop.a"), path("tornado/mervo/loop.a"), "", ""},
      {"a looping link on the way", path("tornado/mervo/loop.b/users.lst"), path("tornado/mervo/loop.b"), "",
       ""},
      {"the path itself dangles", path("tornado/gone"), "", path("tornado/gone"), "/nowhere-at-all"},
      {"a dangling link on the way", path("tornado/gone/users.lst"), "", path("tornado/gone"),
       "/nowhere-at-all"},
      {"a missing file, no link", path("tornado/mervo/users.lst"), "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PathAccess access = pathAccessOf(c.path);
    EXPECT_FALSE(access.exists);
    EXPECT_EQ(access.loopingLink, c.looping);
    EXPECT_EQ(access.danglingLink, c.dangling);
    EXPECT_EQ(access.danglingTarget, c.target);
  }
}

// The access of the running user, as the system checks it: root passes
// every check, so this runs as an ordinary user.
TEST_F(PosixPathAccessTest, TellsWhichPermissionTheRunningUserLacks) {
  if (runningAsRoot()) GTEST_SKIP() << "root passes every permission check";
  makeDirectory("listless");
  makeDirectory("shut");
  // For the owner, 0311 gives write and search but no read, and 0600 gives read and write but no
  // search, so each directory lacks one permission the other has.
  ASSERT_EQ(::chmod(path("listless").c_str(), 0311), 0);
  ASSERT_EQ(::chmod(path("shut").c_str(), 0600), 0);
  const PathAccess listless = pathAccessOf(path("listless"));
  EXPECT_FALSE(listless.mayRead);
  EXPECT_TRUE(listless.maySearch);
  const PathAccess shut = pathAccessOf(path("shut"));
  EXPECT_TRUE(shut.mayRead);
  EXPECT_FALSE(shut.maySearch);
  EXPECT_EQ(shut.bits, 0600u);
  // Gives the owner full access again, so that both directories can be listed and entered after
  // the test.
  ASSERT_EQ(::chmod(path("listless").c_str(), 0755), 0);
  ASSERT_EQ(::chmod(path("shut").c_str(), 0755), 0);
}

}  // namespace
}  // namespace mervo
