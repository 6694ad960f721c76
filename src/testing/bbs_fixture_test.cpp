#include "testing/bbs_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace mervo {
namespace {

TEST(BbsFixture, TheDefaultTreeIsSetupDatAndAnEmptyMervoFolder) {
  MemoryFileSystem fs = BbsFixture().build();
  EXPECT_EQ(fs.currentDirectory(), "/start");
  const std::map<std::string, std::string> expected = {
      {"/start/setup.dat",
       "/bbs\r\n255\r\n200\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r"
       "\n"}};
  // Comparing the whole map also catches a file too many, which a check for setup.dat alone would
  // miss.
  EXPECT_EQ(fs.files(), expected);
  // A folder without files does not appear in files(), so it is looked up separately.
  EXPECT_TRUE(fs.listDirectory("/bbs/mervo").empty());
  EXPECT_FALSE(fs.exists("/bbs/users.tor"));
}

TEST(BbsFixture, SetsEachPartWhereTheProgramLooksForIt) {
  MemoryFileSystem fs = BbsFixture()
                            .startIn("/home/sysop")
                            .tornadoAt("/srv/tornado")
                            .setupLine(2, "250")
                            .setupFlags("0101111111111110")
                            .setupLineEnd("\n")
                            .users({{.name = "Anna", .figures = {{Figure::calls, 7}}}})
                            .mervoIni("[web]\n")
                            .tornadoFile("mervo/users.lst", "old")
                            .build();
  EXPECT_EQ(fs.currentDirectory(), "/home/sysop");
  EXPECT_EQ(fs.contents("/home/sysop/setup.dat"),
            "/srv/tornado\n250\n200\n0\n1\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n0\n");
  EXPECT_EQ(fs.contents("/home/sysop/mervo.ini"), "[web]\n");
  EXPECT_EQ(fs.contents("/srv/tornado/users.tor"),
            userFileBytes({{.name = "Anna", .figures = {{Figure::calls, 7}}}}));
  EXPECT_EQ(fs.contents("/srv/tornado/mervo/users.lst"), "old");
}

TEST(BbsFixture, WritesEveryNameInTheNameCaseAsked) {
  struct Case {
    NameCase nameCase;
    const char* setup;
    const char* users;
    const char* list;
  } cases[] = {
      {NameCase::lower, "/start/setup.dat", "/bbs/users.tor", "/bbs/mervo/topcall.lst"},
      {NameCase::upper, "/start/SETUP.DAT", "/bbs/USERS.TOR", "/bbs/MERVO/TOPCALL.LST"},
      {NameCase::mixed, "/start/Setup.Dat", "/bbs/Users.Tor", "/bbs/Mervo/TopCall.Lst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setup);
    // An empty users.tor and an empty list are enough, as only their names count here.
    MemoryFileSystem fs =
        BbsFixture().names(c.nameCase).usersTor("").tornadoFile("mervo/topcall.lst", "").build();
    EXPECT_TRUE(fs.exists(c.setup));
    EXPECT_TRUE(fs.exists(c.users));
    EXPECT_TRUE(fs.exists(c.list));
    // Exactly three files means that none was written a second time under another case.
    EXPECT_EQ(fs.files().size(), 3u);
  }
}

TEST(BbsFixture, LeavesOutWhatATestTakesAway) {
  MemoryFileSystem fs = BbsFixture().withoutSetupDat().withoutMervoFolder().build();
  EXPECT_TRUE(fs.files().empty());
  // The start directory exists and is current even with nothing in it.
  EXPECT_EQ(fs.currentDirectory(), "/start");
  EXPECT_THROW(BbsFixture().setupLine(20, ""), std::out_of_range);
}

}  // namespace
}  // namespace mervo
