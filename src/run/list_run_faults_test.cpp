// The list run through the whole program with a file operation failing at
// every point it makes one: the trap's number and location, and every file
// as it was before the run.

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "lists/list_files.h"
#include "testing/bbs_fixture.h"
#include "testing/fault_cases.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/program_run.h"
#include "testing/run_error_checks.h"
#include "testing/top_records.h"

namespace mervo {
namespace {

using top_test::makeRecord;

constexpr int kRecords = 3;
// A card is 22 lines; from its 12th, the Address3 line, the output location
// stands until the next record.
constexpr std::size_t kCardLines = 22;
constexpr std::size_t kAddress3Line = 11;

std::string userFile() {
  return top_test::userFile(
      {makeRecord("Sys Op", Figures{{Figure::calls, 100}, {Figure::cps, 3000}}, 255),
       makeRecord("Anna", Figures{{Figure::calls, 7}, {Figure::dlFiles, 2}, {Figure::dlKBytes, 90}}),
       makeRecord("Ben", Figures{{Figure::calls, 7}, {Figure::ulFiles, 1}, {Figure::messages, 4}})});
}

// A start directory with setup.dat, a Tornado directory with three users,
// an old version of every list and a file of the SysOp's own beside them.
MemoryFileSystem tornado() {
  BbsFixture bbs;
  bbs.setupFlags("0101111111111111").usersTor(userFile());
  for (const std::string& path : listFilePaths()) bbs.tornadoFile(path, "old " + path);
  return bbs.tornadoFile("mervo/readme.txt", "the SysOp's own notes\r\n").build();
}

// Without a terminal, and one write per line of the user list.
ProgramOutcome runDo(FileSystem& fs) {
  return runWholeProgram("DO", fs, {.terminal = false, .userListFlushThreshold = 0});
}

// Where the run stands at operation `index` of a clean run.
int locationOf(const std::vector<FileOpRecord>& operations, std::size_t index) {
  const FileOpRecord& op = operations[index];
  switch (op.op) {
    case FileOp::readFile:
    case FileOp::changeDirectory:
    case FileOp::lockDirectory:
      return kLocationSetup;
    case FileOp::fileLength:
    case FileOp::openRead:
    case FileOp::read:
      return kLocationScan;
    case FileOp::create:
      return op.path == "mervo/users.lst" || op.path == "mervo/stat.lst" ? kLocationScan : kLocationOutput;
    case FileOp::write:
      if (op.path == "mervo/users.lst") {
        std::size_t line = 0;
        for (std::size_t i = 0; i < index; ++i)
          line += operations[i].op == FileOp::write && operations[i].path == op.path;
        if (line < kRecords * kCardLines)
          return line % kCardLines < kAddress3Line ? kLocationScan : kLocationOutput;
      }
      return kLocationOutput;
    case FileOp::prepare:
    case FileOp::putInPlace:
    case FileOp::makeDirectory:
    case FileOp::checkReplaceable:  // the editors' alone
      return kLocationOutput;
  }
  return -1;
}

TEST(ListRunFaults, CleanRunReplacesAllNineListsAndNothingElse) {
  MemoryFileSystem fs = tornado();
  const auto before = fs.files();
  FaultInjectingFileSystem counted(fs);
  ProgramOutcome outcome = runDo(counted);
  ASSERT_EQ(outcome.status, kExitSuccess) << outcome.trapped;
  for (const auto& [path, bytes] : before) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(fs.files().count(path));
    bool isList = path.starts_with("/bbs/mervo/") && path.ends_with(".lst");
    if (isList) {
      EXPECT_NE(fs.files().at(path), bytes);
    } else {
      EXPECT_EQ(fs.files().at(path), bytes);
    }
  }
  EXPECT_EQ(fs.files().size(), before.size());  // no hidden file left
  EXPECT_EQ(fs.openOutputs(), 0);

  // The card lines the locations are counted by.
  std::vector<std::string> lines;
  for (const auto& op : counted.operations()) {
    if (op.op == FileOp::write && op.path == "mervo/users.lst") lines.push_back(op.bytes);
  }
  ASSERT_GT(lines.size(), kRecords * kCardLines);
  for (std::size_t card = 0; card < kRecords; ++card) {
    EXPECT_TRUE(
        lines[card * kCardLines + 1].starts_with("------------------------- " + std::to_string(card + 1)));
    EXPECT_TRUE(lines[card * kCardLines + kAddress3Line - 1].starts_with("Address2"));
    EXPECT_TRUE(lines[card * kCardLines + kAddress3Line].starts_with("Address3"));
  }
  EXPECT_EQ(lines[kRecords * kCardLines + 1], "--------------------- Statistics ---------------------\r\n");
}

TEST(ListRunFaults, AFaultAtAnyOperationIsTrappedAndChangesNoFile) {
  MemoryFileSystem clean = tornado();
  FaultInjectingFileSystem counting(clean);
  ASSERT_EQ(runDo(counting).status, kExitSuccess);
  const std::vector<FileOpRecord> operations = counting.operations();

  // mervo.ini is optional: found missing, it asks for no web page.
  expectEveryFaultHeld(
      "DO", operations, tornado, runDo,
      [&operations](std::size_t index) { return locationOf(operations, index); },
      [](const FaultCase& c) { return c.operation.path == "mervo.ini" && c.fault.number == kFileNotFound; });
}

TEST(ListRunFaults, ASignalAtTheLastLookBeforeTheCommitChangesNoFile) {
  MemoryFileSystem fs = tornado();
  const auto before = fs.files();
  FaultInjectingFileSystem counted(fs);
  TextScreen screen;
  std::ostringstream out, err;
  int looks = 0;
  // Three records: the one look is the last, with all nine files written.
  ProgramIo io{counted, false, out, err, [&looks] {
                 ++looks;
                 return SIGTERM;
               }};
  try {
    runProgram("DO", screen, io);
    ADD_FAILURE() << "the signal went unnoticed";
  } catch (const ProgramInterrupted& interrupted) {
    EXPECT_EQ(interrupted.signal(), SIGTERM);
  }
  EXPECT_EQ(looks, 1);
  int prepared = 0, placed = 0;
  for (const auto& op : counted.operations()) {
    prepared += op.op == FileOp::prepare;
    placed += op.op == FileOp::putInPlace;
  }
  EXPECT_EQ(prepared, 9);
  EXPECT_EQ(placed, 0);
  EXPECT_EQ(fs.files(), before);
  EXPECT_EQ(fs.openOutputs(), 0);
}

}  // namespace
}  // namespace mervo
