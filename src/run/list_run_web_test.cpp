// The list run with a web page asked for by mervo.ini.

#include <gtest/gtest.h>

#include <cerrno>

#include "lists/list_files.h"
#include "lists/top_list_files.h"
#include "lists/top_tables.h"
#include "run/list_run.h"
#include "testing/bbs_fixture.h"
#include "testing/failure_words.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/json_reader.h"
#include "testing/list_run_fixture.h"
#include "testing/memory_file_system.h"
#include "testing/top_records.h"
#include "testing/web_page_entries.h"
#include "userfile/user_file.h"

namespace mervo {
namespace {

using top_test::makeRecord;
using top_test::userFile;
using web_test::failureOf;

class ListRunWebTest : public ListRunFixture {
 protected:
  void SetUp() override {
    // SysOp 255 and CoSysOp 200 counted everywhere.
    BbsFixture bbs;
    bbs.usersTor(userFile(
        {makeRecord(
             "Jonas \x8E<b>",
             Figures{{Figure::calls, 100}, {Figure::dlFiles, 4}, {Figure::dlKBytes, 90}, {Figure::cps, 3000}},
             255),
         makeRecord(
             "Anna & Co",
             Figures{
                 {Figure::calls, 7}, {Figure::ulFiles, 2}, {Figure::ulKBytes, 12}, {Figure::messages, 4}}),
         makeRecord("Ben\x01", Figures{{Figure::calls, 7}, {Figure::messages, 9}, {Figure::cps, 1000}})}));
    withOldLists(bbs);
    bbs.buildInto(fs);
    fs.addDirectory("/www");
  }
  void run() {
    runListRun(
        faults, location, [] { return 0; }, 0, BoardMoment{1798067405, 3600});
  }
};

TEST_F(ListRunWebTest, PageFollowsTheListsWithTheirVeryEntries) {
  fs.addFile("/start/mervo.ini", "[web]\npage = /www/top10.html\ntitle = Pelvane BBS\n");
  run();
  const std::string page = fs.contents("/www/top10.html");
  ASSERT_FALSE(page.empty());
  EXPECT_NE(page.find("<h1>Pelvane BBS</h1>"), std::string::npos);
  const CodePage codePage = CodePage::named("437");
  for (TopListKey key : kWriteOrder) {
    const std::string path = topListPath(key);
    SCOPED_TRACE(path);
    // Takes what lies between the slash and the dot: "mervo/topcall.lst" has them at 5 and 13, so
    // 7 characters from 6 give "topcall", the id looked up in the page.
    const std::string id = path.substr(path.find('/') + 1, path.find('.') - path.find('/') - 1);
    // The four transfer lists write three lines per user, the name and two figures (files and
    // kilobytes); the others write a name and one figure. With the wrong number, figures would be
    // read as names.
    const bool threeColumns = key == TopListKey::topdlf || key == TopListKey::topdlkb ||
                              key == TopListKey::topulf || key == TopListKey::topulkb;
    EXPECT_EQ(web_test::pageEntries(page, id),
              web_test::fileEntries(fs.contents("/bbs/" + path), threeColumns, codePage));
  }
  // A fixed expectation beside the comparison above: byte 8E has become the UTF-8 pair C3 84, and
  // the angle brackets are escaped.
  EXPECT_NE(page.find("Jonas \xC3\x84&lt;b&gt;"), std::string::npos);
  EXPECT_EQ(fs.openOutputs(), 0);
}

// The setting is resolved against /bbs, not against /start, where mervo.ini itself lies.
TEST_F(ListRunWebTest, RelativePageLiesInTheTornadoDirectory) {
  fs.addFile("/start/mervo.ini", "[web]\npage = mervo/top10.html\n");
  run();
  EXPECT_TRUE(fs.exists("/bbs/mervo/top10.html"));
}

TEST_F(ListRunWebTest, EveryKindOfLineEndGivesThePageNamedOnItsLine) {
  struct Case {
    std::string_view ini, title;
  } cases[] = {
      {"[web]\npage = top10.html\ntitle = LF\n", "LF"},
      {"[web]\rpage = top10.html\rtitle = CR", "CR"},
      {"[web]\r\npage = top10.html\r\ntitle = CR LF\r\n", "CR LF"},
      {"[web]\r\npage = top10.html\rtitle = mixed\n", "mixed"},
  };
  // Each case has its own title, so the page left by the case before cannot satisfy the check.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    fs.addFile("/start/mervo.ini", std::string(c.ini));
    fs.changeDirectory("/start");
    run();
    EXPECT_NE(fs.contents("/bbs/top10.html").find("<h1>" + std::string(c.title) + "</h1>"),
              std::string::npos);
    // A carriage return taken as part of the value would end up in the name of the page file.
    for (const auto& [path, bytes] : fs.files()) EXPECT_EQ(path.find('\r'), std::string::npos) << path;
  }
}

// Only headings and keys ignore case; the title has to reach the page spelled as it was given. The
// third case also separates key and value with a colon.
TEST_F(ListRunWebTest, HeadingsAndKeysInAnyCaseAskForThePage) {
  struct Case {
    std::string_view ini, title;
  } cases[] = {
      {"[Web]\nPage = top10.html\nTitle = Web\n", "Web"},
      {"[WEB]\nPAGE = top10.html\nTITLE = WEB\n", "WEB"},
      {"[wEB]\npAGE: top10.html\ntitle = wEB\n", "wEB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    fs.addFile("/start/mervo.ini", std::string(c.ini));
    fs.changeDirectory("/start");
    run();
    EXPECT_NE(fs.contents("/bbs/top10.html").find("<h1>" + std::string(c.title) + "</h1>"),
              std::string::npos);
  }
}

TEST_F(ListRunWebTest, NoFileOrNoPageChangesNothingOfTheRun) {
  run();
  // Taken after a run without mervo.ini, as a copy of all paths and bytes, so a stray extra file
  // would show as well as a changed list.
  const auto filesWithout = fs.files();
  for (std::string_view ini : {"; switched off\n[web]\ntitle = Pelvane BBS\n", "[web]\npage =\n"}) {
    SCOPED_TRACE(ini);
    fs.addFile("/start/mervo.ini", std::string(ini));
    fs.changeDirectory("/start");
    run();
    auto files = fs.files();
    // The settings file is the one difference the test itself made, so it is removed from the copy
    // before comparing.
    files.erase("/start/mervo.ini");
    EXPECT_EQ(files, filesWithout);
  }
}

TEST_F(ListRunWebTest, BadSettingsFailBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    std::string ini;
    int number;
    // What the words speak of; none for words of the thrower's own.
    PathRole role;
  } cases[] = {
      {"unknown key", "[web]\npage = /www/top10.html\ncolour = green\n", kIllegalCall, PathRole::None},
      {"unknown code page", "[web]\npage = /www/top10.html\ncodepage = 9999\n", kIllegalCall, PathRole::None},
      {"page directory missing", "[web]\npage = /www/gone/top10.html\n", kPathNotFound,
       PathRole::PageDirectory},
      {"json directory missing", "[web]\npage = /www/top10.html\njson = /data/top10.json\n", kPathNotFound,
       PathRole::JsonDirectory},
      // A line is taken whole or refused, never dropped.
      {"heading and page on one line", "[web] page = /www/top10.html\n", kIllegalCall, PathRole::None},
      {"the same with CR line ends", "[web] page = /www/top10.html\rtitle = x\r", kIllegalCall,
       PathRole::None},
      {"a control byte", "[web]\r\npage = /www/top10.html\x1B\n", kIllegalCall, PathRole::None},
      {"a value over two lines", "[web]\npage = /www/\n top10.html\n", kIllegalCall, PathRole::None},
      // [history] is checked with [web], before either is used.
      {"unknown period", "[web]\npage = /www/top10.html\n[history]\nperiods = fortnight\n", kIllegalCall,
       PathRole::None},
      {"unknown section", "[web]\npage = /www/top10.html\n[stats]\n", kIllegalCall, PathRole::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs.addFile("/start/mervo.ini", c.ini);
    fs.changeDirectory("/start");
    const auto error = failureOf([&] { run(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), c.number);
    EXPECT_EQ(location.current(), kLocationSetup);
    EXPECT_EQ(error->facts().role, c.role);
    if (c.role == PathRole::None) {
      EXPECT_NE(error->facts().kind, FailureKind::None);
    }
    listsAreOld();
    EXPECT_FALSE(fs.exists("/www/top10.html"));
    EXPECT_FALSE(fs.exists("/www/top10.json"));
    EXPECT_EQ(fs.openOutputs(), 0);
  }
}

TEST_F(ListRunWebTest, PageThatCannotBeWrittenFailsAfterTheListsAreCommitted) {
  fs.addFile("/start/mervo.ini", "[web]\npage = /www/top10.html\n");
  fs.addFile("/www/top10.html", "old page");
  faults.failOn(FileOp::putInPlace, "/www/top10.html", EACCES);
  const auto error = failureOf([&] { run(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number(), kPathFileAccessError);
  EXPECT_EQ(location.current(), kLocationOutput);
  EXPECT_EQ(error->facts().role, PathRole::Page);
  EXPECT_EQ(error->facts().path, "/www/top10.html");
  EXPECT_EQ(fs.contents("/www/top10.html"), "old page");
  // The lists are not rolled back when the page fails: the new call list stands, with its names
  // still in the bytes of the user file.
  EXPECT_EQ(fs.contents("/bbs/mervo/topcall.lst"),
            "Jonas \x8E<b>\r\n100\r\nAnna & Co\r\n7\r\nBen\x01\r\n7\r\n");
}

TEST_F(ListRunWebTest, JsonCopyHoldsTheEntriesOfTheListFiles) {
  fs.addFile("/start/mervo.ini", "[web]\npage = /www/top10.html\njson = /www/top10.json\n");
  run();
  const json_test::Value root = json_test::parsed(fs.contents("/www/top10.json"));
  ASSERT_FALSE(root.isNull());
  EXPECT_EQ(root["madeAt"].text(), "2026-12-24T00:10:05+01:00");
  EXPECT_EQ(root["madeAtEpoch"].number(), 1798067405);
  const auto& lists = root["periods"].array().at(0)["lists"].array();
  ASSERT_EQ(lists.size(), kWriteOrder.size());
  const CodePage codePage = CodePage::named("437");
  for (std::size_t i = 0; i < lists.size(); ++i) {
    const std::string path = topListPath(kWriteOrder[i]);
    SCOPED_TRACE(path);
    // The file's lines, names as UTF-8, against the JSON's entries.
    std::vector<std::string> expected, found;
    const std::string bytes = fs.contents("/bbs/" + path);
    const std::size_t columns = lists[i]["columns"].array().size();
    std::size_t line = 0;
    for (std::size_t at = 0; at < bytes.size(); ++line) {
      const auto end = bytes.find("\r\n", at);
      const std::string text = bytes.substr(at, end - at);
      expected.push_back(line % (columns + 1) == 0 ? codePage.toUtf8(text) : text);
      at = end + 2;
    }
    for (const json_test::Value& entry : lists[i]["entries"].array()) {
      found.push_back(entry["name"].text());
      for (const json_test::Value& figure : entry["figures"].array())
        found.push_back(std::to_string(figure.number()));
    }
    EXPECT_EQ(found, expected);
  }
  EXPECT_EQ(fs.openOutputs(), 0);
}

TEST_F(ListRunWebTest, JsonThatCannotBeWrittenFailsAfterTheListsAndThePage) {
  fs.addFile("/start/mervo.ini", "[web]\npage = /www/top10.html\njson = /www/top10.json\n");
  fs.addFile("/www/top10.json", "old copy");
  faults.failOn(FileOp::putInPlace, "/www/top10.json", EACCES);
  const auto error = failureOf([&] { run(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number(), kPathFileAccessError);
  EXPECT_EQ(location.current(), kLocationOutput);
  EXPECT_EQ(error->facts().path, "/www/top10.json");
  EXPECT_EQ(error->facts().role, PathRole::JsonCopy);
  EXPECT_EQ(fs.contents("/www/top10.json"), "old copy");
  // rfind from position 0 matches only at the very start, so this shows that the new page was
  // already in place when the copy failed.
  EXPECT_EQ(fs.contents("/www/top10.html").rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_EQ(fs.contents("/bbs/mervo/topcall.lst"),
            "Jonas \x8E<b>\r\n100\r\nAnna & Co\r\n7\r\nBen\x01\r\n7\r\n");
  EXPECT_EQ(fs.openOutputs(), 0);
}

TEST_F(ListRunWebTest, ListsThatFailLeaveThePageAsItWas) {
  fs.addFile("/start/mervo.ini", "[web]\npage = /www/top10.html\n");
  fs.addFile("/www/top10.html", "old page");
  // Fails one list while the set is being put in place. Lists replaced before it have to get their
  // old content back, and the page, which comes after the lists, is not reached.
  faults.failOn(FileOp::putInPlace, "mervo/toppost.lst", EIO);
  EXPECT_TRUE(failureOf([&] { run(); }));
  listsAreOld();
  EXPECT_EQ(fs.contents("/www/top10.html"), "old page");
}

// A page named like, or leading to, a file the program reads or writes
// would replace it: refused before anything is written.
TEST_F(ListRunWebTest, PageThatIsOneOfTheProgramsOwnFilesIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    std::string setting;  // a line of [web]
    std::string own;      // the program's name for the file it would replace
  };
  const Case cases[] = {
      // The history's files, with no [history] in mervo.ini: the board's
      // history is kept all the same.
      {"page = mervo/history.db", "mervo/history.db"},
      {"page = /bbs/./mervo/HISTORY.DB", "mervo/history.db"},
      {"json = mervo/history.db-journal", "mervo/history.db-journal"},
      {"page = " + periodListPath(TopListKey::topulkb, 'y'), periodListPath(TopListKey::topulkb, 'y')},
      {"json = ../bbs/" + periodListPath(TopListKey::topcall, 'd'), periodListPath(TopListKey::topcall, 'd')},
      {"page = users.tor", "users.tor"},
      {"page = USERS.TOR", "users.tor"},
      {"page = /bbs/mervo/../users.tor", "users.tor"},
      {"page = ../start/setup.dat", "setup.dat"},
      {"page = /start/Mervo.Ini", "mervo.ini"},
      {"page = /start/topcps.dat", "topcps.dat"},  // read when the script editor runs, though missing now
      {"page = mervo/users.lst", "mervo/users.lst"},
      {"page = ./mervo/TOPCALL.LST", "mervo/topcall.lst"},
      {"json = ../start/setup.dat", "setup.dat"},
  };
  const std::string users = fs.contents("/bbs/users.tor");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    fs.changeDirectory("/start");
    const std::string setting = c.setting;
    const std::string key = setting.substr(0, setting.find(' '));
    fs.addFile("/start/mervo.ini",
               "[web]\n" + setting + "\n" + (key == "json" ? "page = /www/top10.html\n" : ""));
    const auto files = fs.files();
    const std::optional<RunError> error = failureOf([&] { run(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), kPathFileAccessError);
    EXPECT_EQ(location.current(), kLocationSetup);
    const std::string words = failureWords(*error);
    EXPECT_NE(words.find("(" + key + " in mervo.ini) is "), std::string::npos) << words;
    EXPECT_NE(words.find("the " + c.own + " that mervo itself reads or writes"), std::string::npos) << words;
    EXPECT_EQ(fs.files(), files);
    listsAreOld();
    EXPECT_EQ(fs.contents("/bbs/users.tor"), users);
  }
}

// One would be written over the other: refused before anything is written.
TEST_F(ListRunWebTest, AJsonCopyThatIsThePageItselfIsRefusedBeforeAnythingIsWritten) {
  for (const char* json :
       {"/www/top10.html", "/www/./top10.html", "../www/top10.html", "/bbs/../www/top10.html"}) {
    SCOPED_TRACE(json);
    fs.changeDirectory("/start");
    fs.addFile("/start/mervo.ini", std::string("[web]\npage = /www/top10.html\njson = ") + json + "\n");
    const auto files = fs.files();
    const std::optional<RunError> error = failureOf([&] { run(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), kPathFileAccessError);
    EXPECT_EQ(location.current(), kLocationSetup);
    EXPECT_EQ(
        failureWords(*error),
        std::string(json) +
            " (json in mervo.ini) is /www/top10.html, the web page (page in mervo.ini, /www/top10.html) "
            "itself; nothing was written: give json in mervo.ini a file of its own.");
    EXPECT_EQ(fs.files(), files);
    listsAreOld();
  }
}

// The refusal goes by the file a path leads to, not by its name alone: /www/users.tor is not the
// users.tor in /bbs.
TEST_F(ListRunWebTest, PageNamedLikeAProgramFileInADirectoryOfItsOwnIsWritten) {
  fs.addFile("/start/mervo.ini", "[web]\npage = /www/users.tor\n");
  run();
  EXPECT_NE(fs.contents("/www/users.tor").find("<html"), std::string::npos);
}

}  // namespace
}  // namespace mervo
