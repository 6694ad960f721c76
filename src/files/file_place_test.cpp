/*
 * Checks the comparison of two places with values made by hand, so no file system is needed. The
 * rows cover both ways of deciding: by inode where both files exist, by resolved path where at
 * least one does not.
 */
#include "files/file_place.h"

#include <gtest/gtest.h>

namespace mervo {
namespace {

// Inode 0 stands for a name with no file behind it. Device and size are the same for every file
// made here, so only inode and change time vary.
FilePlace at(const char* resolved, std::uint64_t inode = 0, std::int64_t changed = 0) {
  if (inode == 0) return {std::nullopt, resolved};
  return {FileIdentity{1, inode, 100, changed, 0}, resolved};
}

TEST(FilePlace, OneFileByIdentityWhereBothExistOtherwiseByResolvedPathInAnyCase) {
  struct Case {
    const char* name;
    FilePlace a;
    FilePlace b;
    bool same;
  };
  // "/bbs/USERS.TOR" against "/bbs/users.tor" appears twice: with inodes 8 and 7 they differ, but
  // without the first inode the names decide and they are one.
  const Case cases[] = {
      {"a hard link: one inode under two names", at("/www/top.html", 7), at("/bbs/users.tor", 7), true},
      {"one inode at two moments", at("/bbs/users.tor", 7, 1), at("/bbs/users.tor", 7, 2), true},
      {"two files that only DOS would take for one", at("/bbs/USERS.TOR", 8), at("/bbs/users.tor", 7), false},
      {"a new page beside users.tor in another case", at("/bbs/USERS.TOR"), at("/bbs/users.tor", 7), true},
      {"a new page where a list will be", at("/bbs/mervo/topcall.lst"), at("/bbs/mervo/topcall.lst"), true},
      {"the same name in another directory", at("/www/users.tor"), at("/bbs/users.tor", 7), false},
      {"a directory in another case is another directory", at("/BBS/users.tor"), at("/bbs/users.tor", 7),
       false},
      {"another name in the same directory", at("/bbs/users.html"), at("/bbs/users.tor", 7), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(samePlace(c.a, c.b), c.same);
    // The answer must not depend on which place comes first.
    EXPECT_EQ(samePlace(c.b, c.a), c.same);
  }
}

}  // namespace
}  // namespace mervo
