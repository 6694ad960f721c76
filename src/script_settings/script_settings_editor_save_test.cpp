// The script settings editor when the save of the seven files fails: it
// stays open with the edits, says why on the rows below its boxes until the
// next key, and saves the edits at the next F10 that goes through.

#include <gtest/gtest.h>

#include <cerrno>

#include "testing/fault_injecting_file_system.h"
#include "testing/run_error_checks.h"
#include "testing/script_editor_fixture.h"

namespace mervo::testing {
namespace {

std::string twoLines(const RunError& error) {
  return "error " + std::to_string(error.number()) + " in words\nwhat to do about it\n";
}

TEST_F(ScriptEditorTest, AFailedSaveKeepsTheEditsUntilASaveGoesThrough) {
  // Seven loads, seven looks, the lock, then create, write and prepare for
  // each file, then the seven renames.
  struct Case {
    const char* what;
    std::size_t index;
    int err;
    int number;
  } cases[] = {
      {"another editor saving", 14, EWOULDBLOCK, 70},
      {"the fifth file refused", 15 + 3 * 4, EACCES, 75},
      {"the fourth rename refused", 36 + 3, EACCES, 75},
  };
  // Setting 1 of list 1 toggled and kept, F10 that fails, a key the list
  // pane ignores, F10 again.
  const std::string edit = kEnter + kEnter + kF10;
  const std::string keys = edit + kF10 + "x" + kF10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs = MemoryFileSystem();
    SetUp();
    FaultInjectingFileSystem faulty(fs);
    faulty.failAt(c.index, c.err);
    script = std::make_unique<KeyScript>(keys);
    screen.setBackend(script.get());
    EXPECT_TRUE(runScriptSettingsEditor(screen, faulty, twoLines));
    screen.setBackend(nullptr);
    EXPECT_EQ(script->shots.size(), script->keyCount());

    EXPECT_EQ(fs.contents(fileName(1)), "0" + kStartFiles[0].substr(1) + "\r\n");
    for (int list = 2; list <= kScriptListCount; ++list) {
      EXPECT_EQ(fs.contents(fileName(list)), kStartFiles[list - 1] + "\r\n");
    }
    const ScreenPicture& before = after(edit);
    const ScreenPicture& failed = after(edit + kF10);
    EXPECT_EQ(failed.rowText(22), laid({{1, "error " + std::to_string(c.number) + " in words"}}));
    EXPECT_EQ(failed.rowText(23), laid({{1, "what to do about it"}}));
    EXPECT_NE(failed.rowText(24).find("ESC - Leave Without Saving"), std::string::npos);
    for (int row : {1, 2, 14, 19, 20, 21, 25}) EXPECT_EQ(failed.rowText(row), before.rowText(row));
    EXPECT_TRUE(after(edit + kF10 + "x") == before);
  }
}

TEST_F(ScriptEditorTest, EscAfterAFailedSaveEndsWithThatFailureAndTheOldFiles) {
  FaultInjectingFileSystem faulty(fs);
  faulty.failAt(15, EACCES);  // the first create
  script = std::make_unique<KeyScript>(kEnter + kEnter + kF10 + kF10 + kEsc);
  screen.setBackend(script.get());
  EXPECT_EQ(errorOf([&] { runScriptSettingsEditor(screen, faulty, twoLines); }), kPathFileAccessError);
  screen.setBackend(nullptr);
  expectFilesUnchanged();
  for (int row = 22; row <= 24; ++row) EXPECT_EQ(screen.rowText(row), laid({}));
}

TEST_F(ScriptEditorTest, AnyFileItCouldNeverSaveIsRefusedBeforeTheEditorOpens) {
  for (int list : {1, 7}) {
    SCOPED_TRACE(fileName(list));
    FaultInjectingFileSystem faulty(fs);
    faulty.failOn(FileOp::checkReplaceable, fileName(list), EROFS);
    TextScreen blank;
    EXPECT_EQ(errorOf([&] { runScriptSettingsEditor(blank, faulty); }), kPathFileAccessError);
    for (int row = 1; row <= TextScreen::kRows; ++row) EXPECT_EQ(blank.rowText(row), laid({}));
  }
}

}  // namespace
}  // namespace mervo::testing
