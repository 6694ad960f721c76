#include "run/driver.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/memory_file_system.h"

namespace mervo {
namespace {

struct ProgramRun {
  int status;
  std::string out, err;
  TextScreen screen;
};

ProgramRun runWith(std::string_view command, MemoryFileSystem& fs, bool terminal,
                   std::string_view keys = {}) {
  std::ostringstream out, err;
  ProgramRun run{0, "", "", TextScreen()};
  run.screen.queueKeys(keys);
  ProgramIo io{fs, terminal, out, err, [] { return 0; }};
  run.status = runProgram(command, run.screen, io);
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(Driver, UsageWithoutATerminalGoesToStdout) {
  MemoryFileSystem fs;
  ProgramRun run = runWith("HELP", fs, false);
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_NE(run.out.find("  Empty Command Line or Wrong Parameters. :-(\n"), std::string::npos);
  EXPECT_EQ(run.err, "");
}

TEST(Driver, UsageOnATerminalIsDrawnAndNothingPrinted) {
  MemoryFileSystem fs;
  ProgramRun run = runWith("", fs, true);
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.screen.rowText(6).substr(0, 45), "  Empty Command Line or Wrong Parameters. :-(");
  EXPECT_EQ(run.screen.cursorRow(), 21);
}

TEST(Driver, EditorsRefuseWithoutATerminalAndTouchNothing) {
  for (const char* word : {"SETUP", "SETTRS"}) {
    SCOPED_TRACE(word);
    MemoryFileSystem fs;
    fs.addFile("setup.dat", "unchanged");
    ProgramRun run = runWith(word, fs, false);
    EXPECT_EQ(run.status, kExitTrapped);
    EXPECT_NE(run.err.find("needs a terminal"), std::string::npos);
    EXPECT_EQ(fs.contents("setup.dat"), "unchanged");
    EXPECT_EQ(fs.openOutputs(), 0);
  }
}

TEST(Driver, FailureEndsInTheTrapWithStatus1) {
  MemoryFileSystem fs;
  ProgramRun plain = runWith("DO", fs, false);
  EXPECT_EQ(plain.status, kExitTrapped);
  EXPECT_EQ(plain.err, "Can't Find File \"SETUP.DAT\"\nPlease, Run \"MERVO /setup\" To Configure Program\n");
  EXPECT_EQ(plain.out, "");

  ProgramRun shown = runWith("DO", fs, true);
  EXPECT_EQ(shown.status, kExitTrapped);
  EXPECT_EQ(shown.err, "");
  EXPECT_EQ(shown.screen.rowText(11).substr(27, 27), "Can't Find File \"SETUP.DAT\"");
}

TEST(Driver, EditorFailureIsLocation137WithTheGeneralMessage) {
  MemoryFileSystem fs;
  ProgramRun run = runWith("SETUP", fs, true);
  EXPECT_EQ(run.status, kExitTrapped);
  EXPECT_NE(run.screen.rowText(3).find("Warning!!! Error # 53 in line # 137 ."), std::string::npos);
}

TEST(Driver, LeavingAnEditorShowsTheClosingScreen) {
  MemoryFileSystem fs;
  fs.addFile("setup.dat", "/bbs\r\n255\r\n200\r\n" +
                              std::string("1\r\n0\r\n").append(std::string("1\r\n0\r\n")) +
                              "1\r\n0\r\n1\r\n0\r\n1\r\n0\r\n1\r\n0\r\n1\r\n0\r\n1\r\n0\r\n");
  const std::string before = fs.contents("setup.dat");
  ProgramRun run = runWith("SETUP", fs, true, "\x1b");
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(fs.contents("setup.dat"), before);
  EXPECT_EQ(run.screen.cursorRow(), 21);
  EXPECT_NE(run.screen.rowText(16).find("Pelvane 1.00"), std::string::npos);
}

}  // namespace
}  // namespace mervo
