#pragma once
// For tests: the whole program run once for every way each operation of a
// clean run can fail, each time over a fresh file system. Every fault must
// end in the trap with the expected error number and location, stop the run
// right there, and leave every file as it was with nothing left open.

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "files/file_paths.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/program_run.h"
#include "testing/run_error_checks.h"

namespace mervo {

// `makeFileSystem()` gives the start state, `run(fs)` runs the program over
// it, `locationOf(index)` is where the run stands at operation `index`.
// `isNoFault(case)` picks out the cases that are no fault for the program,
// such as an optional file found missing.
template <typename MakeFileSystem, typename Run, typename LocationOf>
void expectEveryFaultHeld(
    const std::string& label, const std::vector<FileOpRecord>& operations, MakeFileSystem makeFileSystem,
    Run run, LocationOf locationOf,
    const std::function<bool(const FaultCase&)>& isNoFault = [](const FaultCase&) { return false; }) {
  std::vector<FaultCase> cases = everyFault(operations);
  std::erase_if(cases, isNoFault);
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(describe(c));
    MemoryFileSystem fs = makeFileSystem();
    const auto before = fs.files();
    FaultInjectingFileSystem faulty(fs);
    faulty.failAt(c.index, c.fault.err);
    const ProgramOutcome outcome = run(faulty);
    EXPECT_EQ(outcome.status, kExitTrapped);
    EXPECT_EQ(outcome.trapped, trapText(c.fault.number, locationOf(c.index)));
    // Every way a file operation fails has words of its own, naming the file.
    EXPECT_EQ(outcome.words.find("internal check"), std::string::npos) << outcome.words;
    EXPECT_NE(outcome.words.find(baseName(c.operation.path)), std::string::npos) << outcome.words;
    // The run went as the clean one up to the fault and stopped there.
    ASSERT_EQ(faulty.operations().size(), c.index + 1);
    EXPECT_EQ(faulty.operations().back().op, c.operation.op);
    EXPECT_EQ(fs.files(), before);
    EXPECT_EQ(fs.openOutputs(), 0);
  }
  ::testing::Test::RecordProperty("operations", static_cast<int>(operations.size()));
  ::testing::Test::RecordProperty("faultPoints", static_cast<int>(cases.size()));
  std::cout << "[ FAULTS   ] " << label << ": " << operations.size() << " operations, " << cases.size()
            << " injected faults\n";
}

}  // namespace mervo
