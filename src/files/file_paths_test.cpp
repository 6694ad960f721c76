/*
 * Checks the path functions on text alone; no path named here needs to exist. Most tests are
 * tables, with the path as the trace so that a failing row can be told. Two things recur: which
 * functions tidy their result and which leave "." and ".." as joined, and how the root, the empty
 * path and trailing slashes come out. The last two tests belong together, since the names accepted
 * as leftovers must be those the temporary template can produce.
 */
#include "files/file_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace mervo {
namespace {

TEST(FilePaths, ParentAndBaseName) {
  struct Case {
    const char* path;
    const char* parent;
    const char* base;
  };
  // Both functions tidy first: the last part of "a/b/" would otherwise be empty rather than "b".
  // The root is its own parent and its own name.
  const Case cases[] = {
      {"users.lst", ".", "users.lst"},
      {"mervo/users.lst", "mervo", "users.lst"},
      {"/users.lst", "/", "users.lst"},
      {"/bbs/tornado/mervo/topcall.lst", "/bbs/tornado/mervo", "topcall.lst"},
      {"a//b", "a", "b"},
      {"a/b/", "a", "b"},
      {"//x", "/", "x"},
      {"/", "/", "/"},
      {"./x", ".", "x"},
      {"../x", "..", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(parentDirectory(c.path), c.parent);
    EXPECT_EQ(baseName(c.path), c.base);
  }
}

TEST(FilePaths, LinkTargets) {
  EXPECT_EQ(linkTargetPath("mervo/users.lst", "/srv/users.lst"), "/srv/users.lst");
  // The ".." stays, because "mervo" may itself be a link, and folding it could then lead to
  // another directory.
  EXPECT_EQ(linkTargetPath("mervo/users.lst", "../out/users.lst"), "mervo/../out/users.lst");
  // The link's directory is "." for a bare name, and the join does not tidy it away.
  EXPECT_EQ(linkTargetPath("users.lst", "real.lst"), "./real.lst");
  EXPECT_EQ(linkTargetPath("/users.lst", "real.lst"), "/real.lst");
}

TEST(FullPath, JoinsRelativePathsAndFoldsDotsAndDoubleSlashes) {
  EXPECT_EQ(fullPath("/srv/tornado", "mervo/users.lst"), "/srv/tornado/mervo/users.lst");
  EXPECT_EQ(fullPath("/srv/tornado/", "./mervo//users.lst"), "/srv/tornado/mervo/users.lst");
  // An absolute path replaces the directory instead of being put after it.
  EXPECT_EQ(fullPath("/home/bbs", "/srv/tornado/"), "/srv/tornado");
  EXPECT_EQ(fullPath("/", "setup.dat"), "/setup.dat");
  // With no directory given the result stays relative; nothing asks for the current directory.
  EXPECT_EQ(fullPath("", "setup.dat"), "setup.dat");
  EXPECT_EQ(fullPath("/home/bbs", "."), "/home/bbs");
}

// What a path becomes: tidied (".." kept, a link may be behind it),
// normalised for a tree without links, and cut into its parts.
TEST(FilePaths, TidyNormalAndParts) {
  struct Case {
    const char* path;
    const char* tidy;
    const char* normal;
    std::vector<std::string> parts;
  };
  // In "/srv/tornado/.." folding leaves "/srv/", and a second tidying takes off the slash. Nothing
  // lies above the root, so "/.." becomes "/", while a leading ".." in a relative path has nothing
  // to fold with and stays. Only "" stays empty; "././" loses all its parts and becomes ".".
  const Case cases[] = {
      {"/srv/tornado/mervo", "/srv/tornado/mervo", "/srv/tornado/mervo", {"srv", "tornado", "mervo"}},
      {"/srv//tornado/./mervo/",
       "/srv/tornado/mervo",
       "/srv/tornado/mervo",
       {"srv", "tornado", ".", "mervo"}},
      {"/srv/x/../tornado", "/srv/x/../tornado", "/srv/tornado", {"srv", "x", "..", "tornado"}},
      {"/srv/tornado/..", "/srv/tornado/..", "/srv", {"srv", "tornado", ".."}},
      {"/..", "/..", "/", {".."}},
      {"//", "/", "/", {}},
      {"/", "/", "/", {}},
      {"./mervo", "mervo", "mervo", {".", "mervo"}},
      {"././", ".", ".", {".", "."}},
      {"../tornado//", "../tornado", "../tornado", {"..", "tornado"}},
      {"", "", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(tidyPath(c.path), c.tidy);
    EXPECT_EQ(pathParts(c.path), c.parts);
    EXPECT_EQ(normalPath(c.path), c.normal);
  }
}

TEST(FilePaths, WithinADirectoryPartByPart) {
  // "/srvx/tornado" begins with the text "/srv", but its first part is "srvx", so a plain prefix
  // test would be wrong. The comparison must use up every part of the directory, which is why
  // "/srv" is not within "/srv/tornado".
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"/srv/tornado/users.tor", "/srv", true},
      {"/srv", "/srv", true},
      {"/srv/", "/srv", true},
      {"/srvx/tornado", "/srv", false},
      {"/srv/torn", "/srv/tornado", false},
      {"/anything", "/", true},
      {"/srv//tornado", "/srv/tornado/", true},
      {"tornado/mervo", "tornado", true},
      {"/srv", "/srv/tornado", false},
  };
  for (const auto& [path, directory, within] : cases) {
    SCOPED_TRACE(std::string(path) + " in " + directory);
    EXPECT_EQ(pathIsWithin(path, directory), within);
  }
}

TEST(FilePaths, Joins) {
  // A join adds a slash only where one is missing and does not tidy: "./users.tor" and "/srv/../x"
  // come out as joined.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"/srv", "mervo", "/srv/mervo"}, {"/srv/", "mervo", "/srv/mervo"}, {"/", "mervo", "/mervo"},
      {"", "mervo", "mervo"},          {"srv", "/abs", "/abs"},          {".", "users.tor", "./users.tor"},
      {"/srv", "../x", "/srv/../x"},
  };
  for (const auto& [directory, name, joined] : cases) {
    SCOPED_TRACE(std::string(directory) + " + " + name);
    EXPECT_EQ(joinPath(directory, name), joined);
  }
  EXPECT_TRUE(isAbsolutePath("/srv"));
  EXPECT_FALSE(isAbsolutePath("srv/x"));
  EXPECT_FALSE(isAbsolutePath(""));
}

TEST(FilePaths, TemporaryTemplatesAreHiddenBesideTheTarget) {
  // The template lies in the target's own directory because a rename cannot cross from one file
  // system to another.
  EXPECT_EQ(temporaryTemplate("users.lst"), "./.users.lst.XXXXXX");
  EXPECT_EQ(temporaryTemplate("mervo/users.lst"), "mervo/.users.lst.XXXXXX");
  EXPECT_EQ(temporaryTemplate("/setup.dat"), "/.setup.dat.XXXXXX");
  // A name near the 255-byte limit still leaves a legal temporary name.
  std::string longName(250, 'n');
  // Uncut, the name would have 1 + 250 + 7 = 258 bytes; cut to 200 letters it has 208.
  EXPECT_EQ(temporaryTemplate("d/" + longName), "d/." + std::string(200, 'n') + ".XXXXXX");
}

TEST(FilePaths, HiddenNamesOfATargetAreOnlyItsOwnTemplate) {
  // The fixed part ".users.lst." has 11 characters, so only entries of 17 can match: "planted" has
  // seven letters after it and fails on length, "Ab-xZ9" on its hyphen. The dots on both sides of
  // the name must be there too, since an underscore is no other case of a dot.
  const std::pair<const char*, bool> cases[] = {
      {".users.lst.Ab3xZ9", true},   {".users.lst.tmp001", true},   {".users.lst.Ab3xZ", false},
      {".users.lst.Ab3xZ99", false}, {"users.lst.Ab3xZ9", false},   {".users.lst.Ab-xZ9", false},
      {".stat.lst.Ab3xZ9", false},   {".users.lst.planted", false}, {"users.lst", false},
      {".USERS.LST.Ab3xZ9", true},   {".Users.Lst.tmp001", true},   {".USERS.LST.Ab3xZ", false},
      {"_USERS.LST.Ab3xZ9", false},  {".USERS.LST_Ab3xZ9", false},
  };
  for (auto [entry, hidden] : cases) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(isHiddenNameOf(entry, "mervo/users.lst"), hidden);
  }
  std::string longName(250, 'n');
  // The target's name is cut here just as in the template; otherwise leftovers of long names would
  // never be recognised.
  EXPECT_TRUE(isHiddenNameOf("." + std::string(200, 'n') + ".q1W2e3", "d/" + longName));
  // Only the ASCII letters have a case to DOS.
  EXPECT_TRUE(isHiddenNameOf(".\xC4RGER.LST.Ab3xZ9", "\xC4rger.lst"));
  // 0xE4 and 0xC4 are 0x20 apart, like the two cases of an ASCII letter, and still must not match.
  EXPECT_FALSE(isHiddenNameOf(".\xE4rger.lst.Ab3xZ9", "\xC4rger.lst"));
}

}  // namespace
}  // namespace mervo
