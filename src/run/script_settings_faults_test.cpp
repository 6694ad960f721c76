// The script settings editor through the whole program with a file
// operation failing at every point of loading and saving its seven files.

#include <gtest/gtest.h>

#include "testing/bbs_fixture.h"
#include "testing/fault_cases.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/program_run.h"
#include "testing/run_error_checks.h"
#include "testing/script_editor_fixture.h"

namespace mervo {
namespace {

using testing::fileName;
using testing::kF10;
using testing::kStartFiles;

MemoryFileSystem startDirectory() {
  BbsFixture start;
  start.setupBytes("not the editor's\r\n").withoutMervoFolder();
  for (int list = 1; list <= kScriptListCount; ++list) start.startFile(fileName(list), kStartFiles[list - 1]);
  return start.build();
}

// F10 in the list pane saves all seven; every start file lacks its last
// line end, so every one of them changes. A save that fails keeps the
// editor open; the Esc after it leaves, and the failure ends the run.
ProgramOutcome runSettrs(FileSystem& fs) {
  return runWholeProgram("SETTRS", fs, {.keys = kF10 + testing::kEsc});
}

TEST(ScriptSettingsFaults, AFaultAtAnyOperationIsTrappedAt137AndKeepsAllSevenFiles) {
  MemoryFileSystem clean = startDirectory();
  FaultInjectingFileSystem counting(clean);
  ASSERT_EQ(runSettrs(counting).status, kExitSuccess);
  for (int list = 1; list <= kScriptListCount; ++list) {
    EXPECT_EQ(clean.contents(fileName(list)), kStartFiles[list - 1] + "\r\n");
  }
  const std::vector<FileOpRecord> operations = counting.operations();
  // Seven loads; seven looks that each can be saved, before the editor
  // opens; the lock of the directory; seven files written, each closed
  // before the next is created; then seven renames.
  ASSERT_EQ(operations.size(), 43u);
  EXPECT_EQ(operations[14].op, FileOp::lockDirectory);
  for (std::size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const std::string name = fileName(static_cast<int>(i) + 1);
    EXPECT_EQ(operations[i].op, FileOp::readFile);
    EXPECT_EQ(operations[7 + i].op, FileOp::checkReplaceable);
    EXPECT_EQ(operations[15 + 3 * i].op, FileOp::create);
    EXPECT_EQ(operations[16 + 3 * i].op, FileOp::write);
    EXPECT_EQ(operations[17 + 3 * i].op, FileOp::prepare);
    EXPECT_EQ(operations[36 + i].op, FileOp::putInPlace);
    EXPECT_EQ(operations[7 + i].path, name);
    EXPECT_EQ(operations[15 + 3 * i].path, name);
    EXPECT_EQ(operations[36 + i].path, name);
  }

  expectEveryFaultHeld("SETTRS", operations, startDirectory, runSettrs,
                       [](std::size_t) { return kLocationOutput; });
}

TEST(ScriptSettingsFaults, AShortFileEndsTheLoadWith62And137BeforeAnythingIsWritten) {
  for (int list = 1; list <= kScriptListCount; ++list) {
    SCOPED_TRACE(fileName(list));
    MemoryFileSystem fs = startDirectory();
    // One line short: the last value is missing.
    const std::string& full = kStartFiles[list - 1];
    fs.addFile(fileName(list), full.substr(0, full.rfind("\r\n")));
    const auto before = fs.files();
    FaultInjectingFileSystem counted(fs);
    ProgramOutcome outcome = runSettrs(counted);
    EXPECT_EQ(outcome.status, kExitTrapped);
    EXPECT_EQ(outcome.trapped,
              " Warning!!! Error # 62 in line # 137 . Please Connect To Author at 2:463/59.37!\n");
    EXPECT_EQ(counted.operations().size(), static_cast<std::size_t>(list));  // loads only
    EXPECT_EQ(fs.files(), before);
  }
}

}  // namespace
}  // namespace mervo
