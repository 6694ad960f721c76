// The list run's page and JSON copy with a history behind them: what the
// history gives reaches both, times as the run's calendar has them and the
// all-time lists as their files hold them, empty row and all.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lists/list_files.h"
#include "run/list_run.h"
#include "testing/bbs_fixture.h"
#include "testing/fixed_calendar.h"
#include "testing/json_reader.h"
#include "testing/memory_file_system.h"
#include "testing/scratch_folder.h"
#include "testing/top_records.h"
#include "testing/web_page_entries.h"
#include "web/code_page.h"

namespace mervo {
namespace {

using top_test::makeRecord;
using top_test::userFile;

class ListRunWebHistoryTest : public ::testing::Test {
 protected:
  // A board one hour east of UTC whose SysOp the callers list leaves out:
  // an empty row in its file.
  ListRunWebHistoryTest() : calendar(3600) {
    BbsFixture()
        .setupFlags("0101111111111111")
        .mervoIni("[web]\npage = /www/top10.html\njson = /www/top10.json\n[history]\nperiods = week\n")
        .buildInto(fs);
    fs.addDirectory("/www");
    std::filesystem::create_directory(disk.file("mervo"));
  }

  json_test::Value runAt(std::int64_t time, std::initializer_list<UserRecord> users) {
    fs.addFile("/bbs/users.tor", userFile(users));
    fs.changeDirectory("/start");
    ErrorLocation location;
    HistoryInputs inputs{&calendar, time, disk.path()};
    // Europe/Berlin, the one zone of this zone database: two hours east.
    inputs.zoneKnown = [](const std::string& zone) { return zone == "Europe/Berlin"; };
    inputs.calendarFor = [](const std::string&) -> std::unique_ptr<LocalCalendar> {
      return std::make_unique<FixedCalendar>(7200);
    };
    runListRun(
        fs, location, [] { return 0; }, 0, calendar.momentOf(time), inputs);
    return json_test::parsed(fs.contents("/www/top10.json"));
  }

  FixedCalendar calendar;
  MemoryFileSystem fs;
  ScratchFolder disk;
};

TEST_F(ListRunWebHistoryTest, PageAndCopyCarryTheRunsTimesAndTheListFilesEntries) {
  const auto sysop = [](int calls) { return makeRecord("Sys Op", Figures{{Figure::calls, calls}}, 255); };
  runAt(calendar.at(2026, 12, 20, 23, 55), {sysop(50), makeRecord("Ann", Figures{{Figure::calls, 10}})});
  const json_test::Value root =
      runAt(calendar.at(2026, 12, 22, 3),
            {sysop(52), makeRecord("Ann", Figures{{Figure::calls, 12}}), makeRecord("Bo", {})});
  ASSERT_FALSE(root.isNull());
  EXPECT_EQ(root["madeAt"].text(), "2026-12-22T03:00:00+01:00");
  EXPECT_EQ(root["madeAtEpoch"].number(), calendar.at(2026, 12, 22, 3));
  const auto& periods = root["periods"].array();
  ASSERT_EQ(periods.size(), 2u);
  // The week from Monday's midnight, counted from Sunday's late run.
  EXPECT_EQ(periods[1]["start"].text(), "2026-12-21T00:00:00+01:00");
  EXPECT_EQ(periods[1]["since"].text(), "2026-12-20T23:55:00+01:00");
  const std::string page = fs.contents("/www/top10.html");
  EXPECT_NE(
      page.find("<p class=\"since\">This week: from <time datetime=\"2026-12-21T00:00:00+01:00\">Mon 21 Dec "
                "00:00</time>, counted from the run of <time datetime=\"2026-12-20T23:55:00+01:00\">Sun 20 "
                "Dec 23:55</time>.</p>"),
      std::string::npos);
  EXPECT_NE(page.find("<time datetime=\"2026-12-22T03:00:00+0100\">2026-12-22 03:00:00+0100</time>"),
            std::string::npos);

  // All time: the callers file's entries, the SysOp's empty row between.
  const std::string callers = fs.contents("/bbs/mervo/topcall.lst");
  ASSERT_EQ(callers, "Ann\r\n12\r\n\r\n\r\nBo\r\n0\r\n");
  const CodePage codePage = CodePage::named("437");
  EXPECT_EQ(web_test::pageEntries(page, "topcall"), web_test::fileEntries(callers, false, codePage));
  const auto& entries = periods[0]["lists"].array()[0]["entries"].array();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0]["name"].text(), "Ann");
  EXPECT_EQ(entries[0]["movement"].text(), "same");
  EXPECT_TRUE(entries[1]["figures"].array().empty());
  EXPECT_TRUE(entries[1]["movement"].isNull());
  EXPECT_EQ(entries[2]["name"].text(), "Bo");
  EXPECT_EQ(entries[2]["movement"].text(), "new");
}

// A board whose history names its time zone shows the run's time by that
// zone's clock too, as it shows the periods' edges, whatever TZ the run had.
TEST_F(ListRunWebHistoryTest, TheRunsTimeFollowsTheHistorysTimeZone) {
  fs.addFile("/start/mervo.ini",
             "[web]\npage = /www/top10.html\njson = /www/top10.json\n"
             "[history]\nperiods = week\ntime_zone = Europe/Berlin\n");
  runAt(calendar.at(2026, 12, 20, 23, 55), {makeRecord("Ann", Figures{{Figure::calls, 10}})});
  const std::int64_t time = calendar.at(2026, 12, 22, 3);
  const json_test::Value root = runAt(time, {makeRecord("Ann", Figures{{Figure::calls, 12}})});
  ASSERT_FALSE(root.isNull());
  EXPECT_EQ(root["madeAt"].text(), "2026-12-22T04:00:00+02:00");
  EXPECT_EQ(root["madeAtEpoch"].number(), time);
  EXPECT_EQ(root["periods"].array()[1]["start"].text(), "2026-12-21T00:00:00+02:00");
  EXPECT_NE(fs.contents("/www/top10.html").find("<time datetime=\"2026-12-22T04:00:00+0200\">"),
            std::string::npos);
}

}  // namespace
}  // namespace mervo
