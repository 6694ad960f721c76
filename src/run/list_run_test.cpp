#include "run/list_run.h"

#include <gtest/gtest.h>

#include <csignal>

#include "lists/top_test_records.h"
#include "platform/memory_file_system.h"

namespace mervo {
namespace {

using top_test::Counts;
using top_test::makeRecord;

const char* const kListFiles[] = {"users.lst",   "stat.lst",    "topcall.lst", "topcps.lst", "topdlf.lst",
                                  "topdlkb.lst", "toppost.lst", "topulf.lst",  "topulkb.lst"};

std::string setupDat(std::string_view path = "/bbs") {
  // SysOp 255 left out of the statistics and of the callers list.
  std::string text = std::string(path) + "\r\n255\r\n200\r\n";
  const char* flags[] = {"0", "1", "0", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"};
  for (const char* flag : flags) text += std::string(flag) + "\r\n";
  return text;
}

std::string userFile(std::initializer_list<UserRecord> records) {
  std::string bytes;
  for (const auto& record : records) {
    bytes.append(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
    bytes.append(kRecordSize - kRecordBytesRead, '\0');
  }
  return bytes;
}

class ListRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs.addFile("/start/setup.dat", setupDat());
    fs.addDirectory("/bbs/mervo");
    fs.changeDirectory("/start");
  }
  // Every line goes to the file at once, so a failing write is seen at its line.
  void run() {
    runListRun(
        fs, location, [this] { return signal; }, 0);
  }
  // Runs and returns the error number, or 0 when the run succeeds.
  int failure() {
    try {
      run();
      return 0;
    } catch (const RunError& error) {
      return error.number();
    }
  }
  std::string list(const char* name) const { return fs.contents(std::string("/bbs/mervo/") + name); }

  MemoryFileSystem fs;
  ErrorLocation location;
  int signal = 0;
};

TEST_F(ListRunTest, WritesAllNineFilesFromOnePass) {
  fs.addFile("/bbs/users.tor", userFile({
                                   makeRecord("Sys Op", Counts{.calls = 100, .cps = 3000}, 255),
                                   makeRecord("Anna", Counts{.calls = 7, .dlFiles = 2, .dlKBytes = 90}),
                                   makeRecord("Ben", Counts{.calls = 7, .messages = 4, .cps = 1000}),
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
  for (const char* name : kListFiles) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs.exists(std::string("/bbs/mervo/") + name));
  }
  EXPECT_EQ(list("users.lst").substr(0, 58),
            "\r\n--------------------- Statistics ---------------------\r\n");
}

TEST_F(ListRunTest, FailuresCarryTheirNumberAndLocationAndKeepOldFiles) {
  struct Case {
    const char* name;
    std::function<void(MemoryFileSystem&)> arrange;
    int number;
    int location;
  } cases[] = {
      {"setup.dat missing", [](auto& fs) { fs.failReads("/start/setup.dat", kFileNotFound); }, 53, 222},
      {"setup.dat short", [](auto& fs) { fs.addFile("/start/setup.dat", "/bbs\r\n255\r\n"); }, 62, 222},
      {"no such directory", [](auto& fs) { fs.addFile("/start/setup.dat", setupDat("/nowhere")); }, 76, 222},
      {"empty path", [](auto& fs) { fs.addFile("/start/setup.dat", setupDat("")); }, 76, 222},
      {"users.tor missing", [](auto&) {}, 53, 333},
      {"list file refused",
       [](auto& fs) {
         fs.addFile("/bbs/users.tor", userFile({makeRecord("A", {})}));
         fs.failCreate("/bbs/mervo/stat.lst", kPathFileAccessError);
       },
       75, 333},
      {"disk full in the first card",
       [](auto& fs) {
         fs.addFile("/bbs/users.tor", userFile({makeRecord("A", {})}));
         fs.diskFullAfter(10);
       },
       61, 333},
      {"top list refused",
       [](auto& fs) {
         fs.addFile("/bbs/users.tor", userFile({makeRecord("A", {})}));
         fs.failCreate("/bbs/mervo/topdlf.lst", kPathFileAccessError);
       },
       75, 137},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem caseFs;
    caseFs.addFile("/start/setup.dat", setupDat());
    caseFs.addFile("/bbs/mervo/topulkb.lst", "old");
    caseFs.changeDirectory("/start");
    c.arrange(caseFs);
    ErrorLocation caseLocation;
    try {
      runListRun(
          caseFs, caseLocation, [] { return 0; }, 0);
      ADD_FAILURE() << "no failure";
    } catch (const RunError& error) {
      EXPECT_EQ(error.number(), c.number);
      EXPECT_EQ(caseLocation.current(), c.location);
    }
    EXPECT_EQ(caseFs.contents("/bbs/mervo/topulkb.lst"), "old");
    EXPECT_EQ(caseFs.openOutputs(), 0);
  }
}

TEST_F(ListRunTest, MissingMervoDirectoryIs76At333) {
  MemoryFileSystem bare;
  bare.addFile("/start/setup.dat", setupDat());
  bare.addFile("/bbs/users.tor", "");
  bare.changeDirectory("/start");
  try {
    runListRun(bare, location, [] { return 0; });
    FAIL() << "no failure";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), kPathNotFound);
    EXPECT_EQ(location.current(), kLocationScan);
  }
}

TEST_F(ListRunTest, DiskFullFromTheAddress3LineIsLocation137UntilTheNextRecord) {
  // Give the disk room for exactly the bytes before a line, so that line is
  // the first to fail.
  const std::string users = userFile({makeRecord("A", {}), makeRecord("B", {})});
  const std::string cards = [&] {
    MemoryFileSystem probe;
    probe.addFile("/start/setup.dat", setupDat());
    probe.addDirectory("/bbs/mervo");
    probe.addFile("/bbs/users.tor", users);
    probe.changeDirectory("/start");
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
    MemoryFileSystem caseFs;
    caseFs.addFile("/start/setup.dat", setupDat());
    caseFs.addDirectory("/bbs/mervo");
    caseFs.addFile("/bbs/users.tor", users);
    caseFs.changeDirectory("/start");
    caseFs.diskFullAfter(c.room);
    ErrorLocation caseLocation;
    try {
      runListRun(
          caseFs, caseLocation, [] { return 0; }, 0);
      ADD_FAILURE() << "no failure";
    } catch (const RunError& error) {
      EXPECT_EQ(error.number(), kDiskFull);
      EXPECT_EQ(caseLocation.current(), c.location);
    }
  }
}

TEST_F(ListRunTest, ASignalAbandonsTheRunAndWritesNothing) {
  std::initializer_list<UserRecord> none = {};
  std::string many = userFile(none);
  for (int i = 0; i < 3000; ++i) many += userFile({makeRecord("U", Counts{.calls = i})});
  fs.addFile("/bbs/users.tor", many);
  fs.addFile("/bbs/mervo/users.lst", "old");
  signal = SIGTERM;
  EXPECT_THROW(run(), ProgramInterrupted);
  EXPECT_EQ(list("users.lst"), "old");
  EXPECT_FALSE(fs.exists("/bbs/mervo/stat.lst"));
  EXPECT_EQ(fs.openOutputs(), 0);
}

}  // namespace
}  // namespace mervo
