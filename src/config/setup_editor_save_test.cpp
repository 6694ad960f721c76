// The setup editor when a save fails: it stays open with the edits, says
// why on the rows below the form until the next key, and saves the edits at
// the next F10 that goes through.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "testing/fault_injecting_file_system.h"
#include "testing/picture_log.h"
#include "testing/run_error_checks.h"
#include "testing/setup_editor_fixture.h"

namespace mervo {
namespace {

std::string threeLines(const RunError& error) {
  return "error " + std::to_string(error.number()) + " in words\nwhat to do about it\na third line\n";
}

std::string padded(const std::string& text) {
  return text + std::string(static_cast<std::size_t>(TextScreen::kColumns) - text.size(), ' ');
}

// The Statistics pair's SysOp flag turned off, as saved.
std::string toggledSample() {
  std::vector<std::string> lines = kSampleLines;
  lines[3] = "0";
  return crlfLines(lines);
}

TEST_F(SetupEditorTest, AFailedSaveKeepsTheEditsUntilASaveGoesThrough) {
  // The operations of a save, in order, after the load and the look.
  const std::vector<FileOp> clean = {
      FileOp::readFile, FileOp::checkReplaceable, FileOp::lockDirectory, FileOp::create,
      FileOp::write,    FileOp::prepare,          FileOp::putInPlace};
  struct Case {
    const char* what;
    FileOp op;
    int err;
  } cases[] = {
      {"the directory refused", FileOp::create, EACCES},
      {"another editor saving", FileOp::lockDirectory, EWOULDBLOCK},
      {"the disk full", FileOp::write, ENOSPC},
      {"the rename refused", FileOp::putInPlace, EROFS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs = MemoryFileSystem();
    SetUp();
    FaultInjectingFileSystem faulty(fs);
    const auto index = static_cast<std::size_t>(std::find(clean.begin(), clean.end(), c.op) - clean.begin());
    faulty.failAt(index, c.err);
    // Toggle, F10 that fails, any key, F10 again.
    PictureLog log({kDownKey, kDownKey, kDownKey, kEnterKey, kF10Key, "x", kF10Key});
    screen = TextScreen(&log);
    EXPECT_TRUE(runSetupEditor(screen, faulty, threeLines));
    EXPECT_EQ(fs.contents("setup.dat"), toggledSample());
    EXPECT_EQ(fs.openOutputs(), 0);

    const ScreenPicture& before = log.shots[4];
    const ScreenPicture& failed = log.shots[5];
    const std::string number = std::to_string(injectedErrorNumber(c.op, c.err));
    EXPECT_EQ(failed.rowText(22), padded("error " + number + " in words"));
    EXPECT_EQ(failed.rowText(23), padded("what to do about it"));
    EXPECT_NE(failed.rowText(24).find("F10 - Try Again   ESC - Leave Without Saving"), std::string::npos);
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      if (row >= 22 && row <= 24) continue;
      SCOPED_TRACE(row);
      EXPECT_EQ(failed.rowText(row), before.rowText(row));
    }
    // The next key puts the picture back cell for cell, cursor and colours
    // too; the edit is still shown.
    EXPECT_TRUE(log.shots[6] == before);
    EXPECT_EQ(text(9, 35, 3), " N ");
  }
}

TEST_F(SetupEditorTest, WordsWithoutAFunctionAreTheFailuresOwnInTheScreensCodePage) {
  FaultInjectingFileSystem faulty(fs);
  faulty.failAt(3, EACCES);  // the create
  PictureLog log({kF10Key, kF10Key});
  screen = TextScreen(&log);
  EXPECT_TRUE(runSetupEditor(screen, faulty));
  EXPECT_EQ(log.shots[1].rowText(22).substr(0, 9), "error 75:");

  fs = MemoryFileSystem();
  SetUp();
  FaultInjectingFileSystem again(fs);
  again.failAt(3, EACCES);
  PictureLog accented({kF10Key, kF10Key});
  screen = TextScreen(&accented);
  runSetupEditor(screen, again, [](const RunError&) { return "caf\xC3\xA9 \xE2\x82\xAC\n"; });
  // é is in code page 437, the euro sign is not.
  EXPECT_EQ(accented.shots[1].rowText(22).substr(0, 6), "caf\x82 ?");
}

TEST_F(SetupEditorTest, AFileItCouldNeverSaveIsRefusedBeforeTheFormIsDrawn) {
  for (int err : {EACCES, EROFS}) {
    SCOPED_TRACE(err);
    FaultInjectingFileSystem faulty(fs);
    faulty.failOn(FileOp::checkReplaceable, "setup.dat", err);
    screen = TextScreen();
    EXPECT_EQ(errorOf([&] { runSetupEditor(screen, faulty); }), kPathFileAccessError);
    for (int row = 1; row <= TextScreen::kRows; ++row) EXPECT_EQ(screen.rowText(row), padded(""));
    EXPECT_EQ(fs.contents("setup.dat"), crlfLines(kSampleLines));
  }
}

}  // namespace
}  // namespace mervo
