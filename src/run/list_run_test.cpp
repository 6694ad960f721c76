#include "run/list_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <set>

#include "lists/list_files.h"
#include "testing/bbs_fixture.h"
#include "testing/failure_words.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/run_error_checks.h"
#include "testing/top_records.h"
#include "userfile/user_file.h"

namespace mervo {
namespace {

using top_test::makeRecord;
using top_test::userFile;

// SysOp 255 left out of the statistics and of the callers list.
BbsFixture bbs() {
  return BbsFixture().setupFlags("0101111111111111");
}

std::string setupDat(std::string path) {
  return bbs().setupLine(1, std::move(path)).setupText();
}

class ListRunTest : public ::testing::Test {
 protected:
  void SetUp() override { bbs().buildInto(fs); }
  // Every line goes to the file at once, so a failing write is seen at its line.
  void run() {
    runListRun(
        fs, location, [this] { return signal; }, 0);
  }
  // Runs and returns the error number, or 0 when the run succeeds.
  int failure() {
    const std::optional<RunError> ended = failureOf([&] { run(); });
    return ended ? ended->number() : 0;
  }
  std::string list(const char* name) const { return fs.contents(std::string("/bbs/mervo/") + name); }

  MemoryFileSystem fs;
  ErrorLocation location;
  int signal = 0;
};

TEST_F(ListRunTest, WritesAllNineFilesFromOnePass) {
  fs.addFile(
      "/bbs/users.tor",
      userFile({
          makeRecord("Sys Op", Figures{{Figure::calls, 100}, {Figure::cps, 3000}}, 255),
          makeRecord("Anna", Figures{{Figure::calls, 7}, {Figure::dlFiles, 2}, {Figure::dlKBytes, 90}}),
          makeRecord("Ben", Figures{{Figure::calls, 7}, {Figure::messages, 4}, {Figure::cps, 1000}}),
      }));
  run();
  EXPECT_EQ(location.current(), kLocationOutput);
  EXPECT_EQ(fs.currentDirectory(), "/bbs");
  EXPECT_EQ(list("stat.lst"),
            "3\r\n14\r\n0\r\n2\r\n0\r\n90\r\n4\r\n0\r\n0\r\n0\r\n30\r\n6\r\n0\r\n1\r\n1000\r\n");
  EXPECT_EQ(list("topcall.lst"), "Anna\r\n7\r\nBen\r\n7\r\n\r\n\r\n");
  EXPECT_EQ(list("topcps.lst"), "Sys Op\r\n3000\r\nBen\r\n1000\r\n");
  EXPECT_EQ(list("topdlf.lst"), "Anna\r\n2\r\n90\r\n");
  EXPECT_EQ(list("topdlkb.lst"), "Anna\r\n90\r\n2\r\n");
  EXPECT_EQ(list("toppost.lst"), "Ben\r\n4\r\n");
  EXPECT_EQ(list("topulf.lst"), "");
  EXPECT_TRUE(fs.exists("/bbs/mervo/topulkb.lst"));
  const std::string users = list("users.lst");
  EXPECT_EQ(users.substr(0, 57), "\r\n------------------------- 1 -------------------------\r\n");
  EXPECT_NE(users.find("------------------------- 3 -------------------------"), std::string::npos);
  EXPECT_NE(users.find("--------------------- Statistics ---------------------"), std::string::npos);
  EXPECT_EQ(fs.openOutputs(), 0);
}

TEST_F(ListRunTest, EmptyUserFileWritesEveryFileWithZeroAverages) {
  fs.addFile("/bbs/users.tor", "");
  run();
  std::string zeros;
  for (int i = 0; i < 15; ++i) zeros += "0\r\n";
  EXPECT_EQ(list("stat.lst"), zeros);
  for (const std::string& path : listFilePaths()) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(fs.exists("/bbs/" + path));
  }
  EXPECT_EQ(list("users.lst").substr(0, 58),
            "\r\n--------------------- Statistics ---------------------\r\n");
}

// A run killed in the middle of its commit left a mixed set (some lists
// new, some old), the kept copies of the old ones and a temporary file; the
// next run clears what is the program's own and writes a whole new set.
TEST_F(ListRunTest, ARunAfterACrashMidCommitLeavesExactlyTheNineNewLists) {
  fs.addFile("/bbs/users.tor", userFile({makeRecord("Anna", Figures{{Figure::calls, 7}})}));
  std::set<std::string> expected;
  for (const std::string& path : listFilePaths()) {
    const std::string name = path.substr(path.rfind('/') + 1);
    expected.insert(name);
    fs.addFile("/bbs/" + path, name == "users.lst" ? "new of the dead run" : "old");
    fs.addFile("/bbs/mervo/." + name + ".Kp3q9Z", "kept old");
  }
  fs.addFile("/bbs/mervo/.topcall.lst.tmp007", "half written");
  fs.addFile("/bbs/mervo/.notes.txt.Kp3q9Z", "the SysOp's");
  run();
  std::set<std::string> names;
  for (const auto& [path, bytes] : fs.files()) {
    if (path.starts_with("/bbs/mervo/")) names.insert(path.substr(11));
  }
  expected.insert(".notes.txt.Kp3q9Z");
  EXPECT_EQ(names, expected);
  EXPECT_EQ(list("topcall.lst"), "Anna\r\n7\r\n");
  EXPECT_NE(list("users.lst"), "new of the dead run");
}

// Another run holds the Tornado directory past the wait: nothing is
// written, not even a leftover removed.
TEST_F(ListRunTest, ABusyDirectoryEndsTheRunBeforeItWritesAnything) {
  fs.addFile("/bbs/users.tor", "");
  fs.addFile("/bbs/mervo/.users.lst.Kp3q9Z", "the other run's");
  const auto before = fs.files();
  const auto other = fs.lockDirectory("/bbs");
  const std::optional<RunError> ended = failureOf([&] { run(); });
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ(ended->number(), kPermissionDenied);
  EXPECT_NE(failureWords(*ended).find("another mervo run"), std::string::npos);
  EXPECT_EQ(location.current(), kLocationSetup);
  EXPECT_EQ(fs.files(), before);
  EXPECT_EQ(fs.openOutputs(), 0);
}

TEST_F(ListRunTest, FailuresCarryTheirNumberAndLocationAndKeepOldFiles) {
  struct Case {
    const char* name;
    std::function<void(MemoryFileSystem&, FaultInjectingFileSystem&)> arrange;
    int number;
    int location;
  } cases[] = {
      {"setup.dat missing", [](auto&, auto& faults) { faults.failOn(FileOp::readFile, "setup.dat", ENOENT); },
       53, 222},
      {"setup.dat short", [](auto& files, auto&) { files.addFile("/start/setup.dat", "/bbs\r\n255\r\n"); },
       62, 222},
      {"no such directory",
       [](auto& files, auto&) { files.addFile("/start/setup.dat", setupDat("/nowhere")); }, 76, 222},
      {"empty path", [](auto& files, auto&) { files.addFile("/start/setup.dat", setupDat("")); }, 76, 222},
      {"users.tor missing", [](auto&, auto&) {}, 53, 333},
      {"list file refused",
       [](auto& files, auto& faults) {
         files.addFile("/bbs/users.tor", userFile({makeRecord("A", {})}));
         faults.failOn(FileOp::create, "mervo/stat.lst", EACCES);
       },
       75, 333},
      {"disk full in the first card",
       [](auto& files, auto& faults) {
         files.addFile("/bbs/users.tor", userFile({makeRecord("A", {})}));
         faults.diskFullAfter(10);
       },
       61, 333},
      {"top list refused",
       [](auto& files, auto& faults) {
         files.addFile("/bbs/users.tor", userFile({makeRecord("A", {})}));
         faults.failOn(FileOp::create, "mervo/topdlf.lst", EACCES);
       },
       75, 137},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem caseFs = bbs().tornadoFile("mervo/topulkb.lst", "old").build();
    FaultInjectingFileSystem faults(caseFs);
    c.arrange(caseFs, faults);
    ErrorLocation caseLocation;
    const std::optional<RunError> ended = failureOf([&] {
      runListRun(
          faults, caseLocation, [] { return 0; }, 0);
    });
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->number(), c.number);
    EXPECT_EQ(caseLocation.current(), c.location);
    EXPECT_EQ(caseFs.contents("/bbs/mervo/topulkb.lst"), "old");
    EXPECT_EQ(caseFs.openOutputs(), 0);
  }
}

TEST_F(ListRunTest, MissingMervoDirectoryIs76At333) {
  MemoryFileSystem bare = bbs().usersTor("").withoutMervoFolder().build();
  const std::optional<RunError> ended = failureOf([&] { runListRun(bare, location, [] { return 0; }); });
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ(ended->number(), kPathNotFound);
  EXPECT_EQ(location.current(), kLocationScan);
}

TEST_F(ListRunTest, DiskFullFromTheAddress3LineIsLocation137UntilTheNextRecord) {
  // Give the disk room for exactly the bytes before a line, so that line is
  // the first to fail.
  const std::string users = userFile({makeRecord("A", {}), makeRecord("B", {})});
  const std::string cards = [&] {
    MemoryFileSystem probe = bbs().usersTor(users).build();
    ErrorLocation ignored;
    runListRun(probe, ignored, [] { return 0; });
    return probe.contents("/bbs/mervo/users.lst");
  }();
  const std::size_t second = cards.find("- 2 -");
  ASSERT_NE(second, std::string::npos);
  struct Case {
    const char* name;
    std::size_t room;
    int location;
  } cases[] = {
      {"Address2 of card 1", cards.find("Address2"), kLocationScan},
      {"Address3 of card 1", cards.find("Address3"), kLocationOutput},
      {"Location of card 2", cards.find("Location", second), kLocationScan},
      {"Address3 of card 2", cards.find("Address3", second), kLocationOutput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.room, std::string::npos);
    MemoryFileSystem caseFs = bbs().usersTor(users).build();
    FaultInjectingFileSystem faults(caseFs);
    faults.diskFullAfter(c.room);
    ErrorLocation caseLocation;
    const std::optional<RunError> ended = failureOf([&] {
      runListRun(
          faults, caseLocation, [] { return 0; }, 0);
    });
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->number(), kDiskFull);
    EXPECT_EQ(caseLocation.current(), c.location);
  }
}

TEST_F(ListRunTest, ASignalAbandonsTheRunAndWritesNothing) {
  std::initializer_list<UserRecord> none = {};
  std::string many = userFile(none);
  for (int i = 0; i < 3000; ++i) many += userFile({makeRecord("U", Figures{{Figure::calls, i}})});
  fs.addFile("/bbs/users.tor", many);
  fs.addFile("/bbs/mervo/users.lst", "old");
  signal = SIGTERM;
  EXPECT_THROW(run(), ProgramInterrupted);
  EXPECT_EQ(list("users.lst"), "old");
  EXPECT_FALSE(fs.exists("/bbs/mervo/stat.lst"));
  EXPECT_EQ(fs.openOutputs(), 0);
}

// users.tor on a BBS that is online: Tornado may append to it, or it may be
// cut short, while the list run reads it. Reads see the bytes as they are at
// that moment, at most one record per read, as a file being changed would.
// `change` happens at `when`, up to `times` times in all; each change makes
// the file a new moment of itself, as its change time would.
class LiveUserFileSystem : public FaultInjectingFileSystem {
 public:
  enum class When { AfterMeasuring, AfterFirstRead, AfterCommit, EveryRead };

  LiveUserFileSystem(MemoryFileSystem& inner, std::string bytes, When when,
                     std::function<void(std::string&)> change, int times = 1)
      : FaultInjectingFileSystem(inner),
        inner_(inner),
        bytes_(std::move(bytes)),
        when_(when),
        change_(std::move(change)),
        times_(times),
        listsSeen_(inner.fileIdentity(kListsMark)) {}

  std::uint64_t fileLength(const std::string& path) override {
    if (path != kUserFileName) return inner_.fileLength(path);
    const std::uint64_t length = bytes_.size();
    if (when_ == When::AfterMeasuring) changeOnce();
    return length;
  }
  std::unique_ptr<InputFile> openRead(const std::string& path) override {
    if (path != kUserFileName) return inner_.openRead(path);
    ++opened_;
    return std::make_unique<Input>(*this);
  }
  std::optional<FileIdentity> fileIdentity(const std::string& path) override {
    if (path != kUserFileName) return inner_.fileIdentity(path);
    // New lists are in place: Tornado writes just then.
    if (when_ == When::AfterCommit && inner_.fileIdentity(kListsMark) != listsSeen_) {
      listsSeen_ = inner_.fileIdentity(kListsMark);
      changeOnce();
    }
    return FileIdentity{7, 7, bytes_.size(), changes_, 0};
  }
  // How many times users.tor was opened: one pass each.
  int passes() const { return opened_; }

 private:
  class Input : public InputFile {
   public:
    explicit Input(LiveUserFileSystem& fs) : fs_(fs) {}
    std::size_t read(char* buffer, std::size_t size) override {
      const std::string& bytes = fs_.bytes_;
      const std::size_t n =
          position_ >= bytes.size() ? 0 : std::min({size, kRecordSize, bytes.size() - position_});
      std::copy_n(bytes.data() + position_, n, buffer);
      position_ += n;
      if (fs_.when_ == When::EveryRead || (fs_.when_ == When::AfterFirstRead && position_ == n)) {
        fs_.changeOnce();
      }
      return n;
    }

   private:
    LiveUserFileSystem& fs_;
    std::size_t position_ = 0;
  };

  void changeOnce() {
    if (changes_ == times_) return;
    ++changes_;
    change_(bytes_);
  }

  MemoryFileSystem& inner_;
  std::string bytes_;
  When when_;
  std::function<void(std::string&)> change_;
  static constexpr const char* kListsMark = "/bbs/mervo/stat.lst";
  int times_;
  std::optional<FileIdentity> listsSeen_;
  int changes_ = 0;
  int opened_ = 0;
};

const UserRecord kAnna = makeRecord("Anna", Figures{{Figure::calls, 10},
                                                    {Figure::ulFiles, 2},
                                                    {Figure::dlFiles, 4},
                                                    {Figure::ulKBytes, 100},
                                                    {Figure::dlKBytes, 200},
                                                    {Figure::messages, 6},
                                                    {Figure::cps, 1000}});
const UserRecord kBen = makeRecord("Ben", Figures{{Figure::calls, 30},
                                                  {Figure::dlFiles, 8},
                                                  {Figure::dlKBytes, 400},
                                                  {Figure::messages, 2},
                                                  {Figure::cps, 3000}});
// Users that only a scan of another moment of the file would show.
const UserRecord kGone = makeRecord("Gone", Figures{{Figure::calls, 900},
                                                    {Figure::ulFiles, 90},
                                                    {Figure::dlFiles, 90},
                                                    {Figure::messages, 90},
                                                    {Figure::cps, 9000}});
const UserRecord kLate = makeRecord("Late", Figures{{Figure::calls, 800},
                                                    {Figure::ulFiles, 80},
                                                    {Figure::dlFiles, 80},
                                                    {Figure::messages, 80},
                                                    {Figure::cps, 8000}});

struct OnlineRun {
  MemoryFileSystem fs;
  int passes = 0;
  int failure = 0;  // the error number, 0 when the run succeeded
  int location = 0;
  std::string words;
};

// Runs the list run over a users.tor that `change` alters at `when`, up to
// `times` times; `before` is put in place of every list first.
OnlineRun runOverChangingUserFile(const std::string& users, LiveUserFileSystem::When when,
                                  std::function<void(std::string&)> change, int times = 1,
                                  const std::string& before = {}) {
  OnlineRun out;
  MemoryFileSystem& fs = out.fs;
  BbsFixture tree = bbs();
  if (!before.empty()) {
    for (const std::string& path : listFilePaths()) tree.tornadoFile(path, before);
  }
  tree.buildInto(fs);
  LiveUserFileSystem live(fs, users, when, std::move(change), times);
  ErrorLocation location;
  const std::optional<RunError> ended = failureOf([&] {
    runListRun(
        live, location, [] { return 0; }, 0);
  });
  if (ended) {
    out.failure = ended->number();
    out.location = location.current();
    out.words = failureWords(*ended);
  }
  out.passes = live.passes();
  EXPECT_EQ(fs.openOutputs(), 0);
  return out;
}

void expectNoneOf(const MemoryFileSystem& fs, const char* name) {
  for (const std::string& path : listFilePaths()) {
    SCOPED_TRACE(path);
    EXPECT_EQ(fs.contents("/bbs/" + path).find(name), std::string::npos);
  }
}

// The lists of a run over `users` that nothing changes.
MemoryFileSystem listsOfStillFile(const std::string& users) {
  OnlineRun still = runOverChangingUserFile(users, LiveUserFileSystem::When::AfterMeasuring, {}, 0);
  EXPECT_EQ(still.failure, 0);
  EXPECT_EQ(still.passes, 1);
  return std::move(still.fs);
}

void expectSameLists(const MemoryFileSystem& actual, const MemoryFileSystem& expected) {
  for (const std::string& path : listFilePaths()) {
    SCOPED_TRACE(path);
    EXPECT_EQ(actual.contents("/bbs/" + path), expected.contents("/bbs/" + path));
  }
}

// Whatever the moment of the change, the lists that stand are those of the
// file as it stayed still: the pass that saw the change committed nothing,
// or was followed by one over the newer file.
TEST(ListRunOnline, UserFileChangedDuringAPassGivesTheListsOfTheFileAsItStayed) {
  const std::string cutShort = userFile({kAnna, kBen});
  const std::string grown = userFile({kAnna, kBen, kLate, kLate});
  struct Case {
    const char* name;
    LiveUserFileSystem::When when;
    std::string users;
    std::function<void(std::string&)> change;
    const std::string& after;
    const char* absent;
  };
  const Case cases[] = {
      {"cut once measured", LiveUserFileSystem::When::AfterMeasuring, userFile({kAnna, kBen, kGone, kGone}),
       [](std::string& bytes) { bytes.resize(2 * kRecordSize); }, cutShort, "Gone"},
      {"cut while read", LiveUserFileSystem::When::AfterFirstRead, userFile({kAnna, kBen, kGone, kGone}),
       [](std::string& bytes) { bytes.resize(2 * kRecordSize); }, cutShort, "Gone"},
      {"cut once the lists are in place", LiveUserFileSystem::When::AfterCommit,
       userFile({kAnna, kBen, kGone, kGone}), [](std::string& bytes) { bytes.resize(2 * kRecordSize); },
       cutShort, "Gone"},
      {"grown once measured", LiveUserFileSystem::When::AfterMeasuring, userFile({kAnna, kBen}),
       [](std::string& bytes) {
         bytes += userFile({kLate, kLate});
       },
       grown, "Gone"},
      {"grown while read", LiveUserFileSystem::When::AfterFirstRead, userFile({kAnna, kBen}),
       [](std::string& bytes) {
         bytes += userFile({kLate, kLate});
       },
       grown, "Gone"},
      {"rewritten in place while read", LiveUserFileSystem::When::AfterFirstRead, userFile({kGone, kBen}),
       [](std::string& bytes) {
         bytes = userFile({kAnna, kBen});
       },
       cutShort, "Gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnlineRun run = runOverChangingUserFile(c.users, c.when, c.change);
    EXPECT_EQ(run.failure, 0) << run.words;
    EXPECT_EQ(run.passes, 2);
    expectSameLists(run.fs, listsOfStillFile(c.after));
    expectNoneOf(run.fs, c.absent);
    // No blank cards for vanished records.
    EXPECT_EQ(run.fs.contents("/bbs/mervo/users.lst").find("Name          : \r\n"), std::string::npos);
  }
}

TEST(ListRunOnline, UserFileThatNeverStaysStillEndsTheRunAfterFivePasses) {
  struct Case {
    const char* name;
    LiveUserFileSystem::When when;
    const char* listsWords;
    bool listsChanged;
  };
  const Case cases[] = {
      // No pass could commit: the lists of the last run stay.
      {"changed in every scan", LiveUserFileSystem::When::EveryRead, "the old list files are unchanged",
       false},
      // Every pass committed and then saw a change: the lists are whole,
      // of one moment, though not the newest.
      {"changed after every commit", LiveUserFileSystem::When::AfterCommit,
       "the list files describe it as it was just before its last change", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewritten with the same bytes: a new moment of the file all the same.
    OnlineRun run = runOverChangingUserFile(
        userFile({kAnna, kBen}), c.when, [](std::string&) {}, 1000, "old");
    EXPECT_EQ(run.failure, kPermissionDenied);
    EXPECT_EQ(run.location, kLocationScan);
    EXPECT_EQ(run.passes, kMaxListPasses);
    EXPECT_NE(run.words.find("/bbs/users.tor changed while mervo read it, in each of 5 runs"),
              std::string::npos)
        << run.words;
    EXPECT_NE(run.words.find(c.listsWords), std::string::npos) << run.words;
    for (const std::string& path : listFilePaths()) {
      SCOPED_TRACE(path);
      EXPECT_EQ(run.fs.contents("/bbs/" + path) != "old", c.listsChanged);
    }
  }
}

}  // namespace
}  // namespace mervo
