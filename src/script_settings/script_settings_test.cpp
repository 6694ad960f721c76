/*
 * Checks how the seven settings files become a table of twelve values per list, and how the table
 * becomes files again. A list with Data2 has twelve lines in its file. The others have ten, which
 * fill settings 1 to 6 and 9 to 12, while 7 and 8 show dashes. The tests work on files in memory,
 * with a wrapper that makes chosen operations fail, and they compare exact bytes and error
 * numbers. Loading stops at the first bad file in list order, and a save changes either all seven
 * files or none.
 */
#include "script_settings/script_settings.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/run_error.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

using namespace std::string_literals;
using Values = std::array<std::string, kScriptSettingCount>;

// Seven well-formed files, each value telling which list and line it is.
const std::array<std::string, kScriptListCount> kGoodFiles = {
    "1\r\nCALLERS\r\n3\r\n4\r\n5\r\n6\r\n15\r\n1\r\n7\r\n0\r\n",
    "0\r\nCPS\r\n3\r\n4\r\n5\r\n50\r\n14\r\n0\r\n7\r\n0\r\n",
    "1\r\nDLF\r\n3\r\n4\r\n5\r\n40\r\n5\r\n60\r\n14\r\n1\r\n7\r\n0\r\n",
    "0\r\nULF\r\n3\r\n4\r\n5\r\n41\r\n5\r\n61\r\n14\r\n2\r\n7\r\n0\r\n",
    "1\r\nDLKB\r\n3\r\n4\r\n5\r\n42\r\n5\r\n62\r\n14\r\n3\r\n7\r\n0\r\n",
    "0\r\nULKB\r\n3\r\n4\r\n5\r\n43\r\n5\r\n63\r\n14\r\n4\r\n7\r\n0\r\n",
    "1\r\nPOSTERS\r\n3\r\n4\r\n5\r\n44\r\n12\r\n5\r\n7\r\n0\r\n",
};

// Starts each test with seven good files. Tests then overwrite single files, or build a file
// system of their own when a file has to be missing.
class ScriptSettingsFiles : public ::testing::Test {
 protected:
  // Also called by hand between cases, to put back the file that a case has replaced.
  void SetUp() override {
    for (int i = 0; i < kScriptListCount; ++i)
      fs.addFile(std::string(kScriptLists[i].fileName), kGoodFiles[i]);
  }

  MemoryFileSystem fs;
};

// The error number loading ends with; -1 when it succeeds.
int loadError(FileSystem& fs) {
  return errorOf([&] { loadScriptSettings(fs); });
}

// Positions in kScriptLists and kScriptOrder must agree, since the tests pair files with lists by
// that index. The names and flags are written out here, so a change in the table does not change
// what is expected.
TEST(ScriptListTable, OrderNamesAndLineCounts) {
  const char* files[] = {"topcall.dat", "topcps.dat",  "topdlf.dat", "topulf.dat",
                         "topdlkb.dat", "topulkb.dat", "toppost.dat"};
  const bool data2[] = {false, false, true, true, true, true, false};
  for (int i = 0; i < kScriptListCount; ++i) {
    SCOPED_TRACE(files[i]);
    EXPECT_EQ(positionIn(kScriptOrder, kScriptLists[i].list), i);
    EXPECT_EQ(kScriptLists[i].fileName, files[i]);
    EXPECT_EQ(kScriptLists[i].hasData2, data2[i]);
  }
  EXPECT_FALSE(isStoredSetting(TopListKey::topcall, 7));
  EXPECT_FALSE(isStoredSetting(TopListKey::toppost, 8));
  EXPECT_TRUE(isStoredSetting(TopListKey::topcall, 9));
  EXPECT_TRUE(isStoredSetting(TopListKey::topulkb, 7));
}

TEST_F(ScriptSettingsFiles, LoadsEveryListWithDashesWhereThereIsNoData2) {
  const ScriptSettingsTable table = loadScriptSettings(fs);
  EXPECT_EQ(table[TopListKey::topcall].values,
            (Values{"1", "CALLERS", "3", "4", "5", "6", "---", "---", "15", "1", "7", "0"}));
  EXPECT_EQ(table[TopListKey::topcps].values,
            (Values{"0", "CPS", "3", "4", "5", "50", "---", "---", "14", "0", "7", "0"}));
  EXPECT_EQ(table[TopListKey::topdlf].values,
            (Values{"1", "DLF", "3", "4", "5", "40", "5", "60", "14", "1", "7", "0"}));
  EXPECT_EQ(table[TopListKey::topulf].setting(2), "ULF");
  EXPECT_EQ(table[TopListKey::topdlkb].setting(8), "62");
  EXPECT_EQ(table[TopListKey::topulkb].setting(10), "4");
  EXPECT_EQ(table[TopListKey::toppost].values,
            (Values{"1", "POSTERS", "3", "4", "5", "44", "---", "---", "12", "5", "7", "0"}));
}

// One file of an otherwise good set, and what loading makes of it.
TEST_F(ScriptSettingsFiles, FileShapes) {
  // Each case replaces one file and leaves the other six good, so the result depends on those
  // bytes alone. Only CR LF or a lone CR ends a line. A last line made of a single NUL still
  // counts as a line and gives an empty value, while a Ctrl-Z after eight lines leaves two too
  // few.
  struct Case {
    const char* name;
    TopListKey list;
    std::string bytes;
    std::optional<Values> values;  // none: loading fails with `error`
    int error = 0;
  } cases[] = {
      {"twelve lines where ten are read: the last two are ignored", TopListKey::topcall,
       "1\r\nA\r\n3\r\n4\r\n5\r\n6\r\n9\r\n10\r\n11\r\n12\r\nextra\r\nmore\r\n",
       Values{"1", "A", "3", "4", "5", "6", "---", "---", "9", "10", "11", "12"}},
      {"ten lines where twelve are needed", TopListKey::topdlf,
       "1\r\nA\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n", std::nullopt, kInputPastEnd},
      {"eleven lines where twelve are needed", TopListKey::topulkb,
       "1\r\nA\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n", std::nullopt, kInputPastEnd},
      {"empty file", TopListKey::toppost, "", std::nullopt, kInputPastEnd},
      {"last line without CR LF", TopListKey::topcps, "1\r\nA\r\n3\r\n4\r\n5\r\n6\r\n9\r\n10\r\n11\r\n12",
       Values{"1", "A", "3", "4", "5", "6", "---", "---", "9", "10", "11", "12"}},
      {"NUL bytes are dropped", TopListKey::topcall, "1\r\nA\0B\r\n3\r\n4\r\n5\r\n6\r\n9\r\n10\r\n11\r\n\0"s,
       Values{"1", "AB", "3", "4", "5", "6", "---", "---", "9", "10", "11", ""}},
      {"Ctrl-Z ends the file", TopListKey::topcall,
       "1\r\nA\r\n3\r\n4\r\n5\r\n6\r\n9\r\n10\r\n11\r\n12\x1a"
       "ignored\r\n",
       Values{"1", "A", "3", "4", "5", "6", "---", "---", "9", "10", "11", "12"}},
      {"Ctrl-Z before the last line", TopListKey::topcall,
       "1\r\nA\r\n3\r\n4\r\n5\r\n6\r\n9\r\n10\r\n\x1a"
       "11\r\n12\r\n",
       std::nullopt, kInputPastEnd},
      {"lone LF stays in the value, lone CR ends a line", TopListKey::topdlkb,
       "1\r\nA\nB\r\n3\r4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n",
       Values{"1", "A\nB", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
      {"blanks, commas, quotes and empty lines are kept", TopListKey::topulf,
       "\r\n \"a, b\" \r\n 3\r\n4 \r\n,\r\n\"\r\n\r\n8\r\n9\r\n10\r\n11\r\n\xB0\xDB\r\n",
       Values{"", " \"a, b\" ", " 3", "4 ", ",", "\"", "", "8", "9", "10", "11", "\xB0\xDB"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file name is looked up from the list, and the bytes take the place of the good file that
    // SetUp stored under it.
    fs.addFile(std::string(scriptListInfo(c.list).fileName), c.bytes);
    if (c.values) {
      EXPECT_EQ(loadScriptSettings(fs)[c.list].values, *c.values);
    } else {
      EXPECT_EQ(loadError(fs), c.error);
    }
    // Without this the odd file would stay for the next case, and a broken one earlier in the
    // order would decide its error.
    SetUp();
  }
}

TEST_F(ScriptSettingsFiles, MissingFileIsError53AndTheFirstFailureInListOrderCounts) {
  MemoryFileSystem empty;
  EXPECT_EQ(loadError(empty), kFileNotFound);

  // topulkb.dat comes after topdlkb.dat and before toppost.dat.
  MemoryFileSystem other;
  // Six good files, with only topulkb.dat missing.
  for (int i = 0; i < kScriptListCount; ++i) {
    if (kScriptLists[i].list != TopListKey::topulkb) {
      other.addFile(std::string(kScriptLists[i].fileName), kGoodFiles[i]);
    }
  }
  FaultInjectingFileSystem faulty(other);
  // toppost.dat comes later in the order, so its fault must not hide the missing file before it.
  faulty.failOn(FileOp::readFile, "toppost.dat", EACCES);
  EXPECT_EQ(loadError(faulty), kFileNotFound);
  // topdlkb.dat comes before the missing file, so now its error is the one reported.
  faulty.failOn(FileOp::readFile, "topdlkb.dat", EBUSY);
  EXPECT_EQ(loadError(faulty), kPermissionDenied);
  EXPECT_EQ(other.openOutputs(), 0);
  // A failed load must not create the file that it did not find.
  EXPECT_FALSE(other.exists("topulkb.dat"));
}

TEST_F(ScriptSettingsFiles, SavingUnchangedSettingsReproducesEveryFile) {
  // Odd but round-trippable content: blanks, commas, quotes, empty values,
  // code page bytes.
  fs.addFile("topdlf.dat", "\r\n \"a, b\" \r\n 3\r\n4 \r\n,\r\n\"\r\n\r\n8\r\n9\r\n10\r\n11\r\n\xB0\xDB\r\n");
  // Ten lines, of which nine are empty. Each has to come back as an empty line, or the file would
  // be too short to load again.
  fs.addFile("topcps.dat", "7\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
  const ScriptSettingsTable table = loadScriptSettings(fs);
  // Saving to an empty file system makes sure that the compared bytes come from the save and not
  // from files already there.
  MemoryFileSystem fresh;
  saveScriptSettings(fresh, table);
  for (int i = 0; i < kScriptListCount; ++i) {
    const std::string name(kScriptLists[i].fileName);
    SCOPED_TRACE(name);
    EXPECT_EQ(fresh.contents(name), fs.contents(name));
  }
  EXPECT_EQ(fresh.openOutputs(), 0);
}

TEST_F(ScriptSettingsFiles, SavingWritesTheLineCountOfEachListAndEndsEveryLine) {
  // The two lines after the tenth are not read, so saving drops them.
  fs.addFile("topcall.dat", "1\r\nA\r\n3\r\n4\r\n5\r\n6\r\n9\r\n10\r\n11\r\n12\r\nextra\r\nmore\r\n");
  fs.addFile("topdlkb.dat", "1\r\nA\0B\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12"s);
  ScriptSettingsTable table = loadScriptSettings(fs);
  // Settings 7 and 8 of a list without Data2 never reach its file.
  table[TopListKey::toppost].setting(7) = "written?";
  table[TopListKey::toppost].setting(8) = "written?";
  saveScriptSettings(fs, table);
  EXPECT_EQ(fs.contents("topcall.dat"), "1\r\nA\r\n3\r\n4\r\n5\r\n6\r\n9\r\n10\r\n11\r\n12\r\n");
  EXPECT_EQ(fs.contents("topdlkb.dat"), "1\r\nAB\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n");
  EXPECT_EQ(fs.contents("toppost.dat"), "1\r\nPOSTERS\r\n3\r\n4\r\n5\r\n44\r\n12\r\n5\r\n7\r\n0\r\n");
}

// Covers a failure at each stage of a save: creating, writing, flushing and putting in place. The
// caller has to get the error number, and the old files have to be there unchanged.
TEST_F(ScriptSettingsFiles, FailureWhileSavingLeavesAllSevenFilesOld) {
  ScriptSettingsTable table = loadScriptSettings(fs);
  // Every list gets a new name, so each new file differs from its old one and a single replaced
  // file would show in the comparison.
  for (auto& list : table.lists) list.setting(2) = "NEW";
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the lambdas capture nothing. With a limit of 160
    // bytes the disk fills 11 bytes into the fifth file, after 149 for the first four.
    void (*inject)(FaultInjectingFileSystem&);
    int error;
  } cases[] = {
      {"create refused", [](FaultInjectingFileSystem& m) { m.failOn(FileOp::create, "topdlkb.dat", EACCES); },
       kPathFileAccessError},
      // The first four files take 149 bytes, the fifth 41 more.
      {"disk full", [](FaultInjectingFileSystem& m) { m.diskFullAfter(160); }, kDiskFull},
      {"flush of the last file",
       [](FaultInjectingFileSystem& m) { m.failOn(FileOp::prepare, "toppost.dat", EIO); }, kDeviceIoError},
      // Six files are in place by then and go back.
      {"last file refused its place",
       [](FaultInjectingFileSystem& m) { m.failOn(FileOp::putInPlace, "toppost.dat", EBUSY); },
       kPermissionDenied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own files, so neither a fault nor a partial save can carry over to the
    // next.
    MemoryFileSystem target;
    for (int i = 0; i < kScriptListCount; ++i)
      target.addFile(std::string(kScriptLists[i].fileName), kGoodFiles[i]);
    // A copy taken before the save, since the target itself may change.
    const auto before = target.files();
    FaultInjectingFileSystem faulty(target);
    c.inject(faulty);
    EXPECT_EQ(errorOf([&] { saveScriptSettings(faulty, table); }), c.error);
    EXPECT_EQ(target.files(), before);
    // Outputs that were open when the save failed have to be closed as well.
    EXPECT_EQ(target.openOutputs(), 0);
  }
}

}  // namespace
}  // namespace mervo
