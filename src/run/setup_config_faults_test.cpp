// The setup editor through the whole program with a file operation failing
// at every point of loading and saving setup.dat.

#include <gtest/gtest.h>

#include "testing/bbs_fixture.h"
#include "testing/fault_cases.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/program_run.h"
#include "testing/run_error_checks.h"
#include "testing/setup_editor_fixture.h"

namespace mervo {
namespace {

// The Statistics pair's SysOp flag turned off, then F10. A save that fails
// keeps the editor open; the Esc after it leaves, and the failure ends the
// run.
const std::string kToggleAndSave = times(3, kDownKey) + kEnterKey + kF10Key + kEscKey;

MemoryFileSystem startDirectory() {
  return BbsFixture()
      .setupBytes(crlfLines(kSampleLines))
      .startFile("users.lst", "not the editor's\r\n")
      .withoutMervoFolder()
      .build();
}

ProgramOutcome runSetup(FileSystem& fs) {
  return runWholeProgram("SETUP", fs, {.keys = kToggleAndSave});
}

TEST(SetupEditorFaults, AFaultAtAnyOperationIsTrappedAt137AndKeepsSetupDat) {
  MemoryFileSystem clean = startDirectory();
  FaultInjectingFileSystem counting(clean);
  ASSERT_EQ(runSetup(counting).status, kExitSuccess);
  EXPECT_EQ(clean.contents("/start/setup.dat"),
            crlfLines({"C:\\TORNADO\\Files", "255", "AbC", "0", "0", "0", "1", "1", "1", "0", "0", "Y", "1",
                       "", "1", "1", "01", "1 ", "0"}));
  const std::vector<FileOpRecord> operations = counting.operations();
  std::vector<FileOp> kinds;
  for (const auto& op : operations) kinds.push_back(op.op);
  EXPECT_EQ(kinds, (std::vector<FileOp>{FileOp::readFile, FileOp::checkReplaceable, FileOp::lockDirectory,
                                        FileOp::create, FileOp::write, FileOp::prepare, FileOp::putInPlace}));

  expectEveryFaultHeld("SETUP", operations, startDirectory, runSetup,
                       [](std::size_t) { return kLocationOutput; });
}

}  // namespace
}  // namespace mervo
