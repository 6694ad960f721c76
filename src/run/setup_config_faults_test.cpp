// The setup editor through the whole program with a file operation failing
// at every point of loading and saving setup.dat.

#include <gtest/gtest.h>

#include "base/run_error_testing.h"
#include "config/setup_editor_fixture.h"
#include "files/fault_injecting_file_system_for_tests.h"
#include "run/fault_cases_testing.h"
#include "run/program_run_testing.h"

namespace mervo {
namespace {

// The Statistics pair's SysOp flag turned off, then F10. A save that fails
// keeps the editor open; the Esc after it leaves, and the failure ends the
// run.
const std::string kToggleAndSave = times(3, kDownKey) + kEnterKey + kF10Key + kEscKey;

MemoryFileSystem startDirectory() {
  MemoryFileSystem fs;
  fs.addFile("/start/setup.dat", crlfLines(kSampleLines));
  fs.addFile("/start/users.lst", "not the editor's\r\n");
  fs.changeDirectory("/start");
  return fs;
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
