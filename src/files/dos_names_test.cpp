#include "files/dos_names.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/run_error.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

using Entries = std::vector<std::string>;

TEST(DosNames, OnlyTheCaseOfAsciiLettersIsIgnored) {
  EXPECT_TRUE(sameDosName("TOPCALL.LST", "topcall.lst"));
  EXPECT_TRUE(sameDosName("Users.Tor", "users.tor"));
  EXPECT_FALSE(sameDosName("users.tor", "users.to"));
  EXPECT_FALSE(sameDosName("users.tor", "users_tor"));
  // Code page bytes are not letters to fold: 0x8E (A umlaut) is not 0x84 (a umlaut).
  EXPECT_FALSE(sameDosName("\x8E.dat", "\x84.dat"));
  // '@' is 0x40 and '`' is 0x60, as far apart as 'A' and 'a': folding by that one bit without
  // asking for a letter would make them equal.
  EXPECT_FALSE(sameDosName("@", "`"));
}

TEST(DosNames, FindsTheOneMatchUnderItsOwnSpelling) {
  // The last two entries contain or begin with the wanted name, so a match has to cover the whole
  // entry.
  const Entries entries = {"USERS.TOR", "MERVO", ".users.tor.tmp1", "users.torx"};
  EXPECT_EQ(findDosName(entries, "users.tor", "/bbs"), "USERS.TOR");
  EXPECT_EQ(findDosName(entries, "mervo", "/bbs"), "MERVO");
  EXPECT_EQ(findDosName(entries, "setup.dat", "/bbs"), std::nullopt);
  EXPECT_EQ(findDosName({}, "setup.dat", ""), std::nullopt);
}

TEST(DosNames, SeveralSpellingsAre75NamingEveryOneInOrder) {
  struct Case {
    Entries entries;
    std::string directory, path;
    std::vector<std::string> named;
  } cases[] = {
      {{"topcall.lst", "TOPCALL.LST"},
       "/bbs/MERVO",
       "/bbs/MERVO/topcall.lst",
       {"/bbs/MERVO/TOPCALL.LST", "/bbs/MERVO/topcall.lst"}},
      {{"TopCall.lst", "topcall.LST", "TOPCALL.LST"},
       "",
       "topcall.lst",
       {"TOPCALL.LST", "TopCall.lst", "topcall.LST"}},
      {{"topcall.lst", "TOPCALL.LST"}, "/", "/topcall.lst", {"/TOPCALL.LST", "/topcall.lst"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::optional<RunError> failure =
        failureOf([&] { findDosName(c.entries, "topcall.lst", c.directory); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number(), kPathFileAccessError);
    EXPECT_EQ(failure->facts().path, c.path);
    EXPECT_EQ(failure->facts().kind, FailureKind::TwoSpellings);
    EXPECT_EQ(failure->facts().value, "topcall.lst");
    EXPECT_EQ(failure->facts().spellings, c.named);
  }
}

TEST(DosNames, ANewFileTakesTheCaseOfItsDirectory) {
  // A directory in one case outweighs its entries, and digits have no say: "123" does not spoil an
  // all-upper list, yet alone it gives lower case.
  struct Case {
    std::string directory;
    Entries entries;
    std::string spelled;
  } cases[] = {
      {"MERVO", {"users.lst"}, "TOPCPS.LST"},
      {"mervo", {"USERS.LST"}, "topcps.lst"},
      {"TORNADO2", {}, "TOPCPS.LST"},
      // Mixed or unknown: the entries decide, upper only when all are upper.
      {"Mervo", {"USERS.LST", "STAT.LST", "123"}, "TOPCPS.LST"},
      {"Mervo", {"USERS.LST", "stat.lst"}, "topcps.lst"},
      {"Mervo", {"Users.Lst"}, "topcps.lst"},
      {"", {"USERS.LST"}, "TOPCPS.LST"},
      {"", {}, "topcps.lst"},
      {"2024", {"123"}, "topcps.lst"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directory);
    EXPECT_EQ(newFileSpelling("topcps.lst", c.directory, c.entries), c.spelled);
  }
}

}  // namespace
}  // namespace mervo
