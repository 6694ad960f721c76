#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/dos_name_file_system.h"
#include "history/history_store.h"
#include "lists/list_files.h"
#include "run/list_run.h"
#include "testing/bbs_fixture.h"
#include "testing/failure_words.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/fixed_calendar.h"
#include "testing/memory_file_system.h"
#include "testing/run_error_checks.h"
#include "testing/scratch_directory.h"
#include "testing/top_records.h"

namespace mervo {
namespace {

using top_test::makeRecord;
using top_test::userFile;

// SysOp 255 left out of the callers list, as the all-time list leaves him,
// and counted in the CPS list.
BbsFixture bbs() {
  return BbsFixture().setupFlags("0101111111111111");
}

// A Tornado directory in memory whose history lies in a scratch folder on
// the disk, run by a calendar one hour east of UTC.
class ListRunHistoryTest : public ::testing::Test {
 protected:
  ListRunHistoryTest() : calendar(3600) {
    bbs().mervoIni("[history]\nperiods = day, week\n").buildInto(fs);
    std::filesystem::create_directory(disk.path("mervo"));
  }

  ListRunOutcome runAt(std::int64_t time, std::initializer_list<UserRecord> users, int signal = 0) {
    fs.addFile("/bbs/users.tor", userFile(users));
    fs.changeDirectory("/start");
    HistoryInputs inputs{&calendar, time, disk.path()};
    // Only Europe/Berlin is in this zone database: an hour east of UTC in
    // winter, as the system's local time is here, and two hours in summer.
    inputs.zoneKnown = [](const std::string& zone) { return zone == "Europe/Berlin"; };
    inputs.calendarFor = [](const std::string&) -> std::unique_ptr<LocalCalendar> {
      return std::make_unique<FixedCalendar>(7200);
    };
    ErrorLocation location;
    return runListRun(
        fs, location, [signal] { return signal; }, 0, {}, inputs);
  }
  std::string list(const std::string& name) const { return fs.contents("/bbs/mervo/" + name); }
  std::vector<std::string> allLists() const {
    std::vector<std::string> bytes;
    for (const std::string& path : listFilePaths()) bytes.push_back(fs.contents("/bbs/" + path));
    return bytes;
  }
  std::size_t recordedRuns() {
    HistoryStore store(disk.path("mervo/history.db"), [] { return false; });
    return store.runs().size();
  }

  MemoryFileSystem fs;
  ScratchDirectory disk;
  FixedCalendar calendar;
};

// A board through two weeks: Monday 2026-12-21 is a week's first day.
TEST_F(ListRunHistoryTest, PeriodListsRankWhatEachUserGainedSinceThePeriodsBaselineRun) {
  struct Step {
    const char* what;
    std::int64_t time;
    std::vector<UserRecord> users;
    const char* dayCalls;
    const char* weekCalls;
    const char* weekDlf = nullptr;  // checked where given
    const char* weekCps = nullptr;
  };
  const auto ann = [](int calls, int dlFiles = 0, int dlKb = 0) {
    return makeRecord("Ann", Figures{{Figure::calls, calls},
                                     {Figure::dlFiles, dlFiles},
                                     {Figure::dlKBytes, dlKb},
                                     {Figure::cps, 900}});
  };
  const auto bo = [](int calls) {
    return makeRecord("Bo", Figures{{Figure::calls, calls}, {Figure::cps, 1500}});
  };
  const auto sysop = [](int calls) {
    return makeRecord("Sys Op", Figures{{Figure::calls, calls}, {Figure::cps, 5000}}, 255);
  };
  const Step steps[] = {
      {"the first run: nothing gained yet",
       calendar.at(2026, 12, 20, 3),
       {ann(10), bo(5), sysop(50)},
       "",
       ""},
      {"Monday: the week counts from Sunday's run",
       calendar.at(2026, 12, 21, 3),
       {ann(12, 1, 40), bo(5), sysop(52)},
       "Ann\r\n2\r\n",
       "Ann\r\n2\r\n",
       "Ann\r\n1\r\n40\r\n",
       "Sys Op\r\n5000\r\nAnn\r\n900\r\n"},
      {"Tuesday: the day from Monday's run, the week still from Sunday's",
       calendar.at(2026, 12, 22, 3),
       {ann(13, 1, 40), bo(9), sysop(60)},
       "Bo\r\n4\r\nAnn\r\n1\r\n",
       "Bo\r\n4\r\nAnn\r\n3\r\n",
       "Ann\r\n1\r\n40\r\n",
       "Sys Op\r\n5000\r\nBo\r\n1500\r\nAnn\r\n900\r\n"},
      {"Friday after missed days: the runs between do not count",
       calendar.at(2026, 12, 25, 3),
       {ann(13, 1, 40), makeRecord("Cy", Figures{{Figure::calls, 2}}), sysop(61)},
       "Cy\r\n2\r\n",
       "Ann\r\n3\r\nCy\r\n2\r\n",
       "Ann\r\n1\r\n40\r\n",
       "Sys Op\r\n5000\r\nAnn\r\n900\r\n"},
      {"a run exactly at the week's start counts from itself",
       calendar.at(2026, 12, 28),
       {ann(20), makeRecord("Cy", Figures{{Figure::calls, 3}}), sysop(62), bo(1)},
       "",
       ""},
      {"then a reset, an appended record and a slot taken over",
       calendar.at(2026, 12, 28, 5),
       {ann(2), makeRecord("Di", Figures{{Figure::calls, 1}}), sysop(63), bo(4),
        makeRecord("Ed", Figures{{Figure::calls, 6}})},
       "Ed\r\n6\r\nBo\r\n3\r\nAnn\r\n2\r\nDi\r\n1\r\n",
       "Ed\r\n6\r\nBo\r\n3\r\nAnn\r\n2\r\nDi\r\n1\r\n"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    std::string users;
    for (const UserRecord& user : step.users) users += userFile({user});
    fs.addFile("/bbs/users.tor", users);
    fs.changeDirectory("/start");
    ErrorLocation location;
    runListRun(
        fs, location, [] { return 0; }, 0, {}, HistoryInputs{&calendar, step.time, disk.path()});
    EXPECT_EQ(list("topcalld.lst"), step.dayCalls);
    EXPECT_EQ(list("topcallw.lst"), step.weekCalls);
    if (step.weekDlf) {
      EXPECT_EQ(list("topdlfw.lst"), step.weekDlf);
    }
    if (step.weekCps) {
      EXPECT_EQ(list("topcpsw.lst"), step.weekCps);
    }
  }
  EXPECT_EQ(recordedRuns(), std::size(steps));
}

TEST_F(ListRunHistoryTest, TheNineListsAreTheSameWithTheHistoryAsWithout) {
  const std::int64_t time = calendar.at(2026, 12, 21, 3);
  runAt(time - 86400,
        {makeRecord("Ann", Figures{{Figure::calls, 3}}), makeRecord("Bo", Figures{{Figure::calls, 1}})});
  runAt(time, {makeRecord("Ann", Figures{{Figure::calls, 9},
                                         {Figure::ulFiles, 2},
                                         {Figure::ulKBytes, 80},
                                         {Figure::messages, 3},
                                         {Figure::cps, 700}}),
               makeRecord("Bo", Figures{{Figure::calls, 1}})});
  const std::vector<std::string> withHistory = allLists();
  fs.addFile("/start/mervo.ini", "");
  ErrorLocation location;
  fs.changeDirectory("/start");
  runListRun(
      fs, location, [] { return 0; }, 0);
  EXPECT_EQ(allLists(), withHistory);
  EXPECT_EQ(list("topulkbw.lst"), "Ann\r\n80\r\n2\r\n");
}

TEST_F(ListRunHistoryTest, ARunDatedAfterThisOneFoldsIntoItWithANote) {
  const std::int64_t time = calendar.at(2026, 12, 22, 3);
  runAt(time - 86400, {makeRecord("Ann", Figures{{Figure::calls, 1}})});
  runAt(time, {makeRecord("Ann", Figures{{Figure::calls, 3}})});
  // The clock went back two days: the run of the 22nd is ahead of this one.
  const ListRunOutcome outcome = runAt(time - 2 * 3600, {makeRecord("Ann", Figures{{Figure::calls, 5}})});
  ASSERT_EQ(outcome.notes.size(), 1u);
  EXPECT_NE(outcome.notes[0].find("2026-12-22 03:00"), std::string::npos);
  EXPECT_NE(outcome.notes[0].find("2026-12-22 01:00"), std::string::npos);
  HistoryStore store(disk.path("mervo/history.db"), [] { return false; });
  const auto runs = store.runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].time, time - 2 * 3600);
  EXPECT_EQ(runs[1].callsGained, 4);  // the folded run's 2 and this run's 2
  // The day counts from the run of the 21st: Ann's 4 since then.
  EXPECT_EQ(list("topcalld.lst"), "Ann\r\n4\r\n");
}

TEST_F(ListRunHistoryTest, AHistoryStartedAnewOrPutBackOrLongIdleIsSaid) {
  const std::int64_t time = calendar.at(2027, 1, 5, 3);
  const std::string db = disk.path("mervo/history.db");
  struct Case {
    const char* what;
    std::function<void()> between;  // after the first two runs
    std::int64_t then;              // the third run's time
    const char* words;
  };
  const Case cases[] = {
      {"history.db deleted", [&] { std::filesystem::remove(db); }, time + 2 * 86400, "a new history begins"},
      {"an older history.db put back",
       [&] {
         std::filesystem::copy_file(db + ".first", db, std::filesystem::copy_options::overwrite_existing);
       },
       time + 2 * 86400, "an older mervo/history.db was put back"},
      {"nine days idle", [] {}, time + 10 * 86400, "more than 7 days ago"},
      {"an ordinary night", [] {}, time + 2 * 86400, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(db);
    fs.addFile("/bbs/mervo/topcalld.lst", "");
    runAt(time, {makeRecord("Ann", Figures{{Figure::calls, 1}})});
    std::filesystem::copy_file(db, db + ".first", std::filesystem::copy_options::overwrite_existing);
    runAt(time + 86400, {makeRecord("Ann", Figures{{Figure::calls, 2}})});
    c.between();
    const ListRunOutcome outcome = runAt(c.then, {makeRecord("Ann", Figures{{Figure::calls, 3}})});
    if (!c.words) {
      EXPECT_TRUE(outcome.notes.empty());
      continue;
    }
    ASSERT_EQ(outcome.notes.size(), 1u);
    EXPECT_NE(outcome.notes[0].find(c.words), std::string::npos) << outcome.notes[0];
    EXPECT_NE(outcome.notes[0].find("the periods count from day "), std::string::npos) << outcome.notes[0];
  }
}

TEST_F(ListRunHistoryTest, ANamedTimeZoneFixesTheCalendarAndAChangeOfZoneIsSaid) {
  // 23:30 UTC on the 22nd: the 23rd began at 23:00 UTC by the system's
  // calendar, at 22:00 two hours east; the runs before lie on either side.
  const std::int64_t time = calendar.at(2026, 12, 23, 0, 30);
  fs.addFile("/start/mervo.ini", "[history]\nperiods = day\n");
  runAt(time - 9000, {makeRecord("Ann", Figures{{Figure::calls, 1}})});
  runAt(time - 3600, {makeRecord("Ann", Figures{{Figure::calls, 3}})});
  EXPECT_EQ(list("topcalld.lst"), "Ann\r\n2\r\n");
  fs.addFile("/start/mervo.ini", "[history]\nperiods = day\ntime_zone = Europe/Berlin\n");
  const ListRunOutcome outcome = runAt(time, {makeRecord("Ann", Figures{{Figure::calls, 5}})});
  ASSERT_EQ(outcome.notes.size(), 1u);
  EXPECT_NE(outcome.notes[0].find("Europe/Berlin"), std::string::npos);
  EXPECT_NE(outcome.notes[0].find("the system's"), std::string::npos);
  HistoryStore store(disk.path("mervo/history.db"), [] { return false; });
  EXPECT_EQ(store.runs().back().zone, "Europe/Berlin");
  EXPECT_EQ(list("topcalld.lst"), "Ann\r\n4\r\n");  // from the run before 22:00
  // The same zone again says nothing.
  EXPECT_TRUE(runAt(time + 60, {makeRecord("Ann", Figures{{Figure::calls, 6}})}).notes.empty());

  fs.addFile("/start/mervo.ini", "[history]\nperiods = day\n\ntime_zone = Mars/Olympus\n");
  const std::vector<std::string> before = allLists();
  try {
    runAt(time + 120, {makeRecord("Ann", Figures{{Figure::calls, 7}})});
    FAIL() << "the run went on";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), 5);
    EXPECT_NE(failureWords(error).find("mervo.ini line 4"), std::string::npos) << failureWords(error);
    EXPECT_NE(failureWords(error).find("\"Mars/Olympus\""), std::string::npos);
  }
  EXPECT_EQ(allLists(), before);
}

TEST_F(ListRunHistoryTest, AnUnusableHistoryIsToldBeforeAnyListIsWritten) {
  runAt(calendar.at(2026, 12, 21, 3), {makeRecord("Ann", Figures{{Figure::calls, 3}})});
  const std::vector<std::string> before = allLists();
  disk.put("mervo/history.db", std::string(2048, '#'));
  const std::optional<RunError> failure = failureOf([&] {
    runAt(calendar.at(2026, 12, 22, 3), {makeRecord("Ann", Figures{{Figure::calls, 9}})});
  });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->number(), kPathFileAccessError);
  EXPECT_EQ(failure->facts().role, PathRole::History);
  EXPECT_EQ(failure->facts().path, "mervo/history.db");
  EXPECT_NE(failureWords(*failure).find("not a MERVO history"), std::string::npos);
  EXPECT_NE(failureWords(*failure).find("mv mervo/history.db"), std::string::npos);
  EXPECT_EQ(allLists(), before);
  EXPECT_EQ(disk.get("mervo/history.db"), std::string(2048, '#'));
  EXPECT_EQ(fs.openOutputs(), 0);
}

TEST_F(ListRunHistoryTest, ASignalWhileRecordingLeavesTheListsCurrentAndTheHistoryAsItWas) {
  runAt(calendar.at(2026, 12, 21, 3), {makeRecord("Ann", Figures{{Figure::calls, 3}})});
  // The signal is seen only once the lists are committed: the list run
  // asks before its commit, so let that one pass.
  int asked = 0;
  fs.addFile("/bbs/users.tor", userFile({makeRecord("Ann", Figures{{Figure::calls, 8}})}));
  fs.changeDirectory("/start");
  ErrorLocation location;
  const auto signalAfterCommit = [&] { return ++asked > 1 ? 15 : 0; };
  try {
    runListRun(fs, location, signalAfterCommit, 0, {},
               HistoryInputs{&calendar, calendar.at(2026, 12, 22, 3), disk.path()});
    FAIL() << "the run went on";
  } catch (const ProgramInterrupted& interrupted) {
    EXPECT_EQ(interrupted.signal(), 15);
    EXPECT_NE(interrupted.words().find("lists are written and current"), std::string::npos);
  }
  EXPECT_EQ(list("topcall.lst"), "Ann\r\n8\r\n");
  EXPECT_EQ(list("topcalld.lst"), "Ann\r\n5\r\n");
  EXPECT_EQ(recordedRuns(), 1u);
}

// Ann called on the first night only; Bo on every night. A month later
// Ann has gone quiet.
TEST_F(ListRunHistoryTest, TheQuietListsComeWithTheNineAndChangeWithThemOrNotAtAll) {
  const auto night = [&](int day, int annCalls, int boCalls) {
    runAt(calendar.at(2027, 1, day, 3), {makeRecord("Ann", Figures{{Figure::calls, annCalls}}),
                                         makeRecord("Sys Op", Figures{{Figure::calls, 900}}, 255),
                                         makeRecord("Bo", Figures{{Figure::calls, boCalls}})});
  };
  night(1, 4, 1);
  night(2, 5, 2);
  EXPECT_EQ(list("topquiet.lst"), "");
  EXPECT_EQ(list("unseen.lst"),
            "  Slot  Name                                    Calls  Last seen\r\n"
            "0 users not seen for 30 days or more\r\n");
  night(32, 5, 3);
  // The SysOp, left out of the callers list, is in unseen.lst alone.
  EXPECT_EQ(list("topquiet.lst"), "Ann\r\n30\r\n");
  const std::string unseen =
      "  Slot  Name                                    Calls  Last seen\r\n"
      "     2  Sys Op                                    900  before 2027-01-01\r\n"
      "     1  Ann                                         5  2027-01-02\r\n"
      "2 users not seen for 30 days or more\r\n";
  EXPECT_EQ(list("unseen.lst"), unseen);

  const std::vector<std::string> nine = allLists();
  FaultInjectingFileSystem failing(fs);
  failing.failOn(FileOp::putInPlace, "mervo/unseen.lst", EIO);
  fs.addFile("/bbs/users.tor", userFile({makeRecord("Ann", Figures{{Figure::calls, 6}}),
                                         makeRecord("Sys Op", Figures{{Figure::calls, 900}}, 255),
                                         makeRecord("Bo", Figures{{Figure::calls, 4}})}));
  failing.changeDirectory("/start");
  ErrorLocation location;
  EXPECT_TRUE(failureOf([&] {
    runListRun(
        failing, location, [] { return 0; }, 0, {},
        HistoryInputs{&calendar, calendar.at(2027, 2, 2, 3), disk.path()});
  }));
  EXPECT_EQ(allLists(), nine);
  EXPECT_EQ(list("topquiet.lst"), "Ann\r\n30\r\n");
  EXPECT_EQ(list("unseen.lst"), unseen);
  EXPECT_EQ(recordedRuns(), 3u);
}

// The BBS writes users.tor anew once the run has scanned it: when the run
// writes its first period list, here.
class UserFileChangedAfterScan : public FaultInjectingFileSystem {
 public:
  UserFileChangedAfterScan(MemoryFileSystem& inner, std::string later)
      : FaultInjectingFileSystem(inner), inner_(inner), later_(std::move(later)) {}
  std::unique_ptr<OutputFile> create(const std::string& path) override {
    if (path == "mervo/topcalld.lst" && !later_.empty()) {
      inner_.addFile("/bbs/users.tor", later_);
      later_.clear();
    }
    return FaultInjectingFileSystem::create(path);
  }

 private:
  MemoryFileSystem& inner_;
  std::string later_;
};

TEST_F(ListRunHistoryTest, ARunThatScansAgainRecordsThePassThatStands) {
  runAt(calendar.at(2026, 12, 21, 3),
        {makeRecord("Ann", Figures{{Figure::calls, 3}}), makeRecord("Bo", Figures{{Figure::calls, 1}})});
  fs.addFile("/bbs/users.tor", userFile({makeRecord("Ann", Figures{{Figure::calls, 4}}),
                                         makeRecord("Bo", Figures{{Figure::calls, 1}})}));
  UserFileChangedAfterScan changing(fs, userFile({makeRecord("Ann", Figures{{Figure::calls, 6}}),
                                                  makeRecord("Bo", Figures{{Figure::calls, 2}})}));
  changing.changeDirectory("/start");
  ErrorLocation location;
  runListRun(
      changing, location, [] { return 0; }, 0, {},
      HistoryInputs{&calendar, calendar.at(2026, 12, 22, 3), disk.path()});
  EXPECT_EQ(list("topcalld.lst"), "Ann\r\n3\r\nBo\r\n1\r\n");
  EXPECT_EQ(list("topcall.lst"), "Ann\r\n6\r\nBo\r\n2\r\n");
  EXPECT_EQ(recordedRuns(), 2u);
  HistoryStore store(disk.path("mervo/history.db"), [] { return false; });
  store.startStates();
  StoredState row;
  std::vector<std::int32_t> calls;
  while (store.nextState(row)) calls.push_back(row.state.figures[Figure::calls]);
  const PastStates past = store.pastStates({1});
  SlotState held;
  for (std::size_t i = 0; i < past.size(); ++i) {
    past.stateOf(i, held);
    calls.push_back(held.figures[Figure::calls]);
  }
  EXPECT_EQ(calls, (std::vector<std::int32_t>{6, 2, 3, 1}));  // the first pass's 4 is nowhere
}

TEST(ListRunHistoryNames, AnUpperCaseTreeGetsUpperCasePeriodListsAndHistory) {
  // Everything in upper case but setup.dat.
  MemoryFileSystem memory = bbs()
                                .names(NameCase::upper)
                                .withoutSetupDat()
                                .usersTor(userFile({makeRecord("Ann", Figures{{Figure::calls, 3}})}))
                                .mervoIni("[history]\nperiods = week\n")
                                .build();
  memory.addFile("/start/setup.dat", bbs().setupText());
  ScratchDirectory disk;
  std::filesystem::create_directory(disk.path("MERVO"));
  const FixedCalendar calendar(0);
  for (int day = 21; day <= 22; ++day) {
    DosNameFileSystem fs(memory);
    fs.changeDirectory("/start");
    ErrorLocation location;
    const ListRunOutcome outcome = runListRun(
        fs, location, [] { return 0; }, 0, {},
        HistoryInputs{&calendar, calendar.at(2026, 12, day), disk.path()});
    ASSERT_EQ(outcome.periods.size(), 1u);
    EXPECT_EQ(outcome.periods[0].period, "week");
    EXPECT_EQ(outcome.periods[0].lists,
              (std::vector<std::string>{"MERVO/TOPCALLW.LST", "MERVO/TOPCPSW.LST", "MERVO/TOPDLFW.LST",
                                        "MERVO/TOPDLKBW.LST", "MERVO/TOPPOSTW.LST", "MERVO/TOPULFW.LST",
                                        "MERVO/TOPULKBW.LST"}));
    memory.addFile("/bbs/USERS.TOR", userFile({makeRecord("Ann", Figures{{Figure::calls, 5}})}));
  }
  EXPECT_EQ(memory.contents("/bbs/MERVO/TOPCALLW.LST"), "Ann\r\n2\r\n");
  EXPECT_TRUE(memory.exists("/bbs/MERVO/TOPQUIET.LST"));
  EXPECT_TRUE(memory.exists("/bbs/MERVO/UNSEEN.LST"));
  EXPECT_TRUE(std::filesystem::exists(disk.path("MERVO/HISTORY.DB")));
  // Beside the all-time lists, in no folder of their own.
  for (const char* folder : {"/bbs/MERVO/WEEK", "/bbs/MERVO/week"})
    EXPECT_FALSE(memory.exists(folder)) << folder;
  EXPECT_FALSE(memory.exists("/bbs/MERVO/topcallw.lst"));
}

// The period lists and the quiet lists are the program's own files as much
// as the nine: a page or JSON copy that leads to one of them is refused before anything is
// written.
TEST_F(ListRunHistoryTest, APageNamedLikeAPeriodListIsRefusedBeforeAnythingIsWritten) {
  runAt(calendar.at(2026, 12, 21, 3), {makeRecord("Ann", Figures{{Figure::calls, 3}})});
  struct Case {
    const char* setting;
    const char* own;
  } cases[] = {
      {"page = mervo/topcallw.lst", "mervo/topcallw.lst"},
      {"page = /bbs/mervo/../mervo/topulkbd.lst", "mervo/topulkbd.lst"},
      {"json = ../bbs/mervo/topdlfd.lst", "mervo/topdlfd.lst"},
      {"page = mervo/topquiet.lst", "mervo/topquiet.lst"},
      {"json = ../bbs/mervo/./unseen.lst", "mervo/unseen.lst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    const std::string setting = c.setting;
    const std::string key = setting.substr(0, setting.find(' '));
    fs.addFile("/start/mervo.ini", "[history]\nperiods = day, week\n[web]\n" + setting + "\n" +
                                       (key == "json" ? "page = /bbs/top10.html\n" : ""));
    const UserRecord later = makeRecord("Ann", Figures{{Figure::calls, 5}});
    fs.addFile("/bbs/users.tor", userFile({later}));
    const auto files = fs.files();
    const std::optional<RunError> error = failureOf([&] { runAt(calendar.at(2026, 12, 22, 3), {later}); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), kPathFileAccessError);
    EXPECT_NE(failureWords(*error).find(std::string("the ") + c.own + " that mervo itself reads or writes"),
              std::string::npos)
        << failureWords(*error);
    EXPECT_EQ(fs.files(), files);
  }
  EXPECT_EQ(recordedRuns(), 1u);
}

// A tree that a run of the old layout left its period folders in: they
// stay as they were, and the lists go beside the all-time ones.
TEST_F(ListRunHistoryTest, AnOldPeriodFolderIsLeftAlone) {
  fs.addDirectory("/bbs/mervo/week");
  fs.addFile("/bbs/mervo/week/topcall.lst", "Old\r\n9\r\n");
  runAt(calendar.at(2026, 12, 21, 3), {makeRecord("Ann", Figures{{Figure::calls, 3}})});
  runAt(calendar.at(2026, 12, 22, 3), {makeRecord("Ann", Figures{{Figure::calls, 5}})});
  EXPECT_EQ(list("topcallw.lst"), "Ann\r\n2\r\n");
  EXPECT_EQ(list("week/topcall.lst"), "Old\r\n9\r\n");
}

}  // namespace
}  // namespace mervo
