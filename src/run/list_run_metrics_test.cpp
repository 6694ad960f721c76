// The list run with the board's figures for Prometheus asked for by
// mervo.ini.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "lists/list_files.h"
#include "metrics/prometheus_text.h"
#include "run/list_run.h"
#include "testing/bbs_fixture.h"
#include "testing/failure_words.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/fixed_calendar.h"
#include "testing/list_run_fixture.h"
#include "testing/memory_file_system.h"
#include "testing/run_error_checks.h"
#include "testing/scratch_folder.h"
#include "testing/top_records.h"

namespace mervo {
namespace {

using top_test::makeRecord;
using top_test::userFile;

// The board's figures the users below give, when every user counts.
MetricsFigures everyUserCounted() {
  MetricsFigures f;
  f.users = 3;
  f.totals = {{Figure::calls, 100 + 7 + 7},
              {Figure::ulFiles, 2},
              {Figure::dlFiles, 4},
              {Figure::ulKBytes, 12},
              {Figure::dlKBytes, 90 + std::int64_t{2000000000}},
              {Figure::messages, 4 + 9}};
  f.runStartSeconds = 1798150205;
  f.runMicroseconds = 1250000;
  return f;
}

class ListRunMetricsTest : public ListRunFixture {
 protected:
  void SetUp() override { build(BbsFixture()); }
  // The users, SysOp 255 first, on `bbs`, with old lists.
  void build(BbsFixture bbs) {
    bbs.usersTor(userFile(
        {makeRecord(
             "Jonas",
             Figures{{Figure::calls, 100}, {Figure::dlFiles, 4}, {Figure::dlKBytes, 90}, {Figure::cps, 3000}},
             255),
         makeRecord(
             "Anna",
             Figures{
                 {Figure::calls, 7}, {Figure::ulFiles, 2}, {Figure::ulKBytes, 12}, {Figure::messages, 4}}),
         makeRecord("Ben", Figures{{Figure::calls, 7},
                                   {Figure::dlKBytes, 2000000000},
                                   {Figure::messages, 9},
                                   {Figure::cps, 1000}})}));
    withOldLists(bbs);
    bbs.buildInto(fs);
    fs.addDirectory("/node");
    fs.addDirectory("/www");
  }
  void mervoIni(const std::string& text) {
    fs.addFile("/start/mervo.ini", text);
    fs.changeDirectory("/start");
  }
  // A run that began at 1798150205 and took a second and a quarter.
  void run() {
    steps = 0;
    const SteadyClock clock = [this] {
      return std::chrono::nanoseconds(steps++ == 0 ? 5000000000 : 6250000000);
    };
    runListRun(
        faults, location, [] { return 0; }, 0, BoardMoment{1798150205, 3600},
        {.now = 1798150205, .databaseDirectory = {}}, clock);
  }
  int steps = 0;
};

TEST_F(ListRunMetricsTest, FiguresOfTheRunFollowTheLists) {
  mervoIni("[metrics]\nfile = /node/mervo.prom\n");
  run();
  EXPECT_EQ(fs.contents("/node/mervo.prom"), prometheusText(everyUserCounted()));
  EXPECT_NE(fs.contents("/bbs/mervo/stat.lst"), "old");
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(fs.openOutputs(), 0);
}

TEST_F(ListRunMetricsTest, TotalsLeaveOutWhomTheStatisticsLeaveOut) {
  fs = MemoryFileSystem();
  build(BbsFixture().setupFlags("0111111111111111"));
  mervoIni("[metrics]\nfile = /node/mervo.prom\n");
  run();
  MetricsFigures f = everyUserCounted();
  f.totals[Figure::calls] -= 100;
  f.totals[Figure::dlFiles] -= 4;
  f.totals[Figure::dlKBytes] -= 90;
  EXPECT_EQ(fs.contents("/node/mervo.prom"), prometheusText(f));
}

// What the history has recorded is the history's to count; here, that its
// part follows the board's and the run's, whole.
TEST_F(ListRunMetricsTest, WithAHistoryItsFiguresFollow) {
  mervoIni("[history]\nperiods = week\n[metrics]\nfile = /node/mervo.prom\n");
  ScratchFolder disk;
  std::filesystem::create_directory(disk.file("mervo"));
  FixedCalendar calendar(0);
  runListRun(faults, location, [] { return 0; }, 0, {}, {&calendar, 1798150205, disk.path()});
  MetricsFigures withoutHistory = everyUserCounted();
  withoutHistory.runMicroseconds = 0;
  const std::string board = prometheusText(withoutHistory);
  const std::string text = fs.contents("/node/mervo.prom");
  ASSERT_EQ(text.substr(0, board.size()), board);
  const std::string history = text.substr(board.size());
  for (const char* line : {"# TYPE mervo_history_calls_total counter\n", "# TYPE mervo_active_users gauge\n",
                           "\nmervo_active_users{days=\"180\"} "}) {
    EXPECT_NE(history.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(history.back(), '\n');
}

TEST_F(ListRunMetricsTest, RelativeFileLiesInTheTornadoDirectoryAndBesideThePage) {
  mervoIni("[web]\npage = /www/top10.html\njson = /www/top10.json\n[metrics]\nfile = mervo/board.prom\n");
  run();
  EXPECT_EQ(fs.contents("/bbs/mervo/board.prom"), prometheusText(everyUserCounted()));
  EXPECT_TRUE(fs.exists("/www/top10.html"));
  EXPECT_TRUE(fs.exists("/www/top10.json"));
}

TEST_F(ListRunMetricsTest, NoFileMeansNoFigures) {
  run();
  const auto filesWithout = fs.files();
  for (std::string ini : {"[metrics]\n", "[metrics]\nfile =\n", "[web]\npage = /www/top.html\n"}) {
    SCOPED_TRACE(ini);
    mervoIni(ini);
    run();
    for (const auto& [path, bytes] : fs.files()) EXPECT_FALSE(path.ends_with(".prom")) << path;
  }
  EXPECT_FALSE(filesWithout.empty());
}

TEST_F(ListRunMetricsTest, BadSettingsFailBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    std::string ini;
    int number;
    PathRole role;  // None for words of the thrower's own
  } cases[] = {
      {"unknown key", "[metrics]\nfile = /node/mervo.prom\nport = 9100\n", kIllegalCall, PathRole::None},
      {"not a .prom file", "[metrics]\nfile = /node/mervo.txt\n", kIllegalCall, PathRole::None},
      {"a directory", "[metrics]\nfile = /node/\n", kIllegalCall, PathRole::None},
      {"directory missing", "[metrics]\nfile = /node/gone/mervo.prom\n", kPathNotFound,
       PathRole::MetricsDirectory},
      // Checked with [web], whichever comes first.
      {"the page's fault first", "[metrics]\nfile = /node/mervo.prom\n[web]\npage = /www/gone/top.html\n",
       kPathNotFound, PathRole::PageDirectory},
      // The file is the page, or its JSON copy: one of them would be lost.
      {"the page", "[web]\npage = /www/top.prom\n[metrics]\nfile = /www/top.prom\n", kPathFileAccessError,
       PathRole::Metrics},
      {"the JSON copy",
       "[web]\npage = /www/top.html\njson = /www/top.prom\n[metrics]\nfile = /www/./top.prom\n",
       kPathFileAccessError, PathRole::Metrics},
      {"the JSON copy from the Tornado directory",
       "[web]\npage = /www/top.html\njson = /bbs/mervo/b.prom\n[metrics]\nfile = mervo/b.prom\n",
       kPathFileAccessError, PathRole::Metrics},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mervoIni(c.ini);
    const auto files = fs.files();
    const auto error = failureOf([&] { run(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), c.number);
    EXPECT_EQ(location.current(), kLocationSetup);
    EXPECT_EQ(error->facts().role, c.role);
    if (c.role == PathRole::None || c.number == kPathFileAccessError) {
      EXPECT_NE(error->facts().kind, FailureKind::None);
    }
    if (c.number == kPathFileAccessError) {
      EXPECT_NE(failureWords(*error).find("([metrics] file in mervo.ini) is "), std::string::npos)
          << failureWords(*error);
    }
    EXPECT_EQ(fs.files(), files);
    listsAreOld();
    EXPECT_EQ(fs.openOutputs(), 0);
  }
}

// The words say which of the page's files the metrics file would take, not
// its path a second time.
TEST_F(ListRunMetricsTest, TheWordsNameThePageOrItsJsonCopyThatTheFileWouldTake) {
  struct Case {
    std::string ini;
    std::string words;
  } cases[] = {
      {"[web]\npage = /www/top.prom\n[metrics]\nfile = /www/top.prom\n",
       "/www/top.prom ([metrics] file in mervo.ini) is /www/top.prom, the web page (page in mervo.ini) "
       "that mervo itself reads or writes;"},
      {"[web]\npage = /www/top.html\njson = /www/top.prom\n[metrics]\nfile = /www/./top.prom\n",
       "/www/./top.prom ([metrics] file in mervo.ini) is /www/top.prom, the web page's JSON copy (json in "
       "mervo.ini) that mervo itself reads or writes;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    mervoIni(c.ini);
    const auto error = failureOf([&] { run(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(failureWords(*error).substr(0, c.words.size()), c.words) << failureWords(*error);
  }
}

TEST_F(ListRunMetricsTest, FileThatCannotBeWrittenFailsAfterTheListsAndThePage) {
  struct Case {
    FileOp op;
    int err, number;
  } cases[] = {
      {FileOp::create, EACCES, kPathFileAccessError},
      {FileOp::write, ENOSPC, kDiskFull},
      {FileOp::putInPlace, EROFS, kPathFileAccessError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fileOpName(c.op));
    mervoIni("[web]\npage = /www/top10.html\n[metrics]\nfile = /node/mervo.prom\n");
    fs.addFile("/node/mervo.prom", "old figures\n");
    fs.addFile("/www/top10.html", "old page");
    FaultInjectingFileSystem failing(fs);
    failing.failOn(c.op, "/node/mervo.prom", c.err);
    const auto error = failureOf([&] {
      runListRun(
          failing, location, [] { return 0; }, 0);
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), c.number);
    EXPECT_EQ(location.current(), kLocationOutput);
    EXPECT_EQ(error->facts().role, PathRole::Metrics);
    EXPECT_EQ(error->facts().path, "/node/mervo.prom");
    EXPECT_EQ(fs.contents("/node/mervo.prom"), "old figures\n");
    EXPECT_EQ(fs.contents("/www/top10.html").rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(fs.contents("/bbs/mervo/topcall.lst"), "Jonas\r\n100\r\nAnna\r\n7\r\nBen\r\n7\r\n");
    EXPECT_EQ(fs.openOutputs(), 0);
  }
}

TEST_F(ListRunMetricsTest, ListsThatFailLeaveTheFiguresAsTheyWere) {
  mervoIni("[metrics]\nfile = /node/mervo.prom\n");
  fs.addFile("/node/mervo.prom", "old figures\n");
  faults.failOn(FileOp::putInPlace, "mervo/toppost.lst", EIO);
  EXPECT_TRUE(failureOf([&] { run(); }));
  listsAreOld();
  EXPECT_EQ(fs.contents("/node/mervo.prom"), "old figures\n");
}

}  // namespace
}  // namespace mervo
