#include "config/setup_config.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "base/run_error.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

// A setup.dat as the editor writes it: every line ended by CR LF.
std::string setupFile(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Path, SysOp 255, CoSysOp 200, every flag "1".
std::vector<std::string> defaultLines() {
  std::vector<std::string> lines = {"C:\\TORNADO", "255", "200"};
  lines.resize(kSetupLineCount, "1");
  return lines;
}

// Each test gets its own fs, which starts without a setup.dat; MissingOrShortFileFails relies on
// that for its first two checks.
class SetupConfigTest : public ::testing::Test {
 protected:
  void write(const std::vector<std::string>& lines) { fs.addFile(kSetupFileName, setupFile(lines)); }
  // Writes the file anew before loading, so a test can call it for one case after another.
  ListRunSetup listRunSetup(const std::vector<std::string>& lines) {
    write(lines);
    return loadListRunSetup(fs);
  }

  MemoryFileSystem fs;
};

TEST_F(SetupConfigTest, LoadKeepsEveryTextAsItStands) {
  std::vector<std::string> lines = defaultLines();
  lines[0] = " C:\\TOR NADO, \"x\" ";
  lines[1] = "";
  lines[2] = "abc";
  // Flag lines start at index 3, two per pair, so this is the sysop flag of pair 1: 3 + 2 * 1 = 5.
  // It must come back as "01" from flag(1, false), neither shortened nor converted.
  lines[5] = "01";
  lines.push_back("line 20 is never read");
  write(lines);

  SetupConfig config = loadSetupConfig(fs);
  for (int i = 0; i < kSetupLineCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(config.lines[i], lines[i]);
  }
  EXPECT_EQ(config.tornadoPath(), " C:\\TOR NADO, \"x\" ");
  EXPECT_EQ(config.flag(1, false), "01");
  EXPECT_EQ(config.flag(1, true), "1");
}

TEST_F(SetupConfigTest, MissingOrShortFileFails) {
  EXPECT_EQ(errorOf([&] { loadSetupConfig(fs); }), kFileNotFound);
  EXPECT_EQ(errorOf([&] { loadListRunSetup(fs); }), kFileNotFound);

  std::vector<std::string> lines = defaultLines();
  lines.pop_back();
  write(lines);
  EXPECT_EQ(errorOf([&] { loadSetupConfig(fs); }), kInputPastEnd);
  EXPECT_EQ(errorOf([&] { loadListRunSetup(fs); }), kInputPastEnd);
  for (bool listRun : {false, true}) {
    const std::optional<RunError> failure =
        failureOf([&] { listRun ? (void)loadListRunSetup(fs) : (void)loadSetupConfig(fs); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->facts().kind, FailureKind::TooFewLines);
    EXPECT_EQ(failure->facts().path, "setup.dat");
    EXPECT_EQ(failure->facts().lines, 18);
    EXPECT_EQ(failure->facts().count, 19);
    EXPECT_EQ(failure->facts().role, PathRole::SettingsFile);
  }

  fs.addFile(kSetupFileName, "");
  EXPECT_EQ(errorOf([&] { loadSetupConfig(fs); }), kInputPastEnd);
}

TEST_F(SetupConfigTest, NineteenthLineMayLackItsLineEnd) {
  std::string bytes = setupFile(defaultLines());
  bytes.resize(bytes.size() - 2);
  bytes.back() = '0';
  fs.addFile(kSetupFileName, bytes);
  EXPECT_EQ(loadSetupConfig(fs).lines[18], "0");
}

TEST_F(SetupConfigTest, AccessLevelsRoundToNearestEven) {
  struct Case {
    std::string text;
    std::int32_t level;
  };
  // Halves go to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12. A blank between digits
  // is skipped, so "1 2" is 12; a letter ends the number, so "12abc" is 12; text without a number
  // is 0. The last two cases are the ends of the 32-bit range, the lower one written as a
  // difference because 2147483648 does not fit an int.
  const Case cases[] = {
      {"255", 255},
      {"65535", 65535},
      {"-1", -1},
      {"", 0},
      {"abc", 0},
      {" 10.5", 10},
      {"11.5", 12},
      {"-2.5", -2},
      {"&HFF", 255},
      {"1 2", 12},
      {"12abc", 12},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> lines = defaultLines();
    // Both levels get the same text, so one load checks both conversions.
    lines[1] = c.text;
    lines[2] = c.text;
    ListRunSetup setup = listRunSetup(lines);
    EXPECT_EQ(setup.sysopAccess, c.level);
    EXPECT_EQ(setup.coSysopAccess, c.level);
  }
}

TEST_F(SetupConfigTest, AccessLevelOutside32BitsOverflows) {
  for (const char* text : {"2147483648", "-2147483649", "1E10"}) {
    SCOPED_TRACE(text);
    std::vector<std::string> lines = defaultLines();
    lines[2] = text;
    write(lines);
    EXPECT_EQ(errorOf([&] { loadListRunSetup(fs); }), kOverflow);
    const std::optional<RunError> failure = failureOf([&] { loadListRunSetup(fs); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->facts().kind, FailureKind::AccessLevelOutOfRange);
    EXPECT_EQ(failure->facts().path, "setup.dat");
    EXPECT_EQ(failure->facts().count, 3);
    EXPECT_EQ(failure->facts().value, text);
    EXPECT_EQ(failure->facts().role, PathRole::SettingsFile);
    // The editor holds the text and never converts it.
    EXPECT_EQ(loadSetupConfig(fs).lines[2], text);
  }
}

TEST_F(SetupConfigTest, LevelIsConvertedBeforeTheNextLineIsRead) {
  fs.addFile(kSetupFileName, setupFile({"C:\\TORNADO", "99999999999"}));
  EXPECT_EQ(errorOf([&] { loadListRunSetup(fs); }), kOverflow);
  fs.addFile(kSetupFileName, setupFile({"C:\\TORNADO", "255"}));
  EXPECT_EQ(errorOf([&] { loadListRunSetup(fs); }), kInputPastEnd);
}

TEST_F(SetupConfigTest, ListRunTakesPathAndFirstCharacterOfEachFlag) {
  std::vector<std::string> lines = defaultLines();
  // Each text is cut to its first character and an empty one becomes a blank: "01" gives '0', "10"
  // gives '1', " 1" gives a blank. The 16 results in file order form the string expected below.
  const std::string flags[] = {"0", "1", "",  "Y", "01", "10", " 1", "9",
                               "1", "0", "a", "",  "1",  "1",  "0",  "0"};
  for (int i = 0; i < 16; ++i) lines[3 + i] = flags[i];
  ListRunSetup setup = listRunSetup(lines);
  EXPECT_EQ(setup.tornadoPath, "C:\\TORNADO");
  EXPECT_EQ(std::string(setup.flagChar.begin(), setup.flagChar.end()), "01 Y01 910a 1100");
}

// Sets the sysop and coSysop flag of one pair, the other pairs all "1".
ListRunSetup setupWith(int key, char sysopFlag, char coSysopFlag, std::int32_t sysop = 255,
                       std::int32_t coSysop = 200) {
  ListRunSetup setup;
  setup.sysopAccess = sysop;
  setup.coSysopAccess = coSysop;
  setup.flagChar.fill('1');
  // The key is a pair's position in file order, as pairOf returns it. Pair 1, for example, has its
  // flags at 2 and 3.
  setup.flagChar[2 * key] = sysopFlag;
  setup.flagChar[2 * key + 1] = coSysopFlag;
  return setup;
}

TEST(IsCountedTest, FlagsOfThePair) {
  struct Case {
    int key;
    char sysopFlag;
    char coSysopFlag;
    std::int32_t level;
    bool counted;
  };
  // setupWith leaves the levels at 255 for the SysOp and 200 for the CoSysOp, so 254 and 0 match
  // neither.
  const Case cases[] = {
      // Users at neither level always count.
      {pairOf(TopListKey::topcall), '0', '0', 254, true},
      {kStatisticsPair, '0', '0', 0, true},
      // The flag of the matching level decides.
      {pairOf(TopListKey::topcall), '0', '1', 255, false},
      {pairOf(TopListKey::topcall), '0', '1', 200, true},
      {pairOf(TopListKey::topcall), '1', '0', 200, false},
      {pairOf(TopListKey::topcall), '1', '1', 255, true},
      {pairOf(TopListKey::topcps), '9', '1', 255, true},
      // An empty line (blank) and a letter: on for the statistics, off for a list.
      {kStatisticsPair, ' ', ' ', 255, true},
      {pairOf(TopListKey::topcall), ' ', ' ', 255, false},
      {kStatisticsPair, 'Y', 'Y', 200, true},
      {pairOf(TopListKey::toppost), 'Y', 'Y', 200, false},
      // "01" is held as its first character.
      {kStatisticsPair, '0', '1', 255, false},
      {pairOf(TopListKey::topulkb), '0', '1', 255, false},
      {pairOf(TopListKey::topdlf), '&', '1', 255, false},
      {pairOf(TopListKey::topdlf), '-', '1', 255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "pair " << c.key << " flags '" << c.sysopFlag << c.coSysopFlag << "' level " << c.level);
    EXPECT_EQ(isCounted(setupWith(c.key, c.sysopFlag, c.coSysopFlag), c.key, c.level), c.counted);
  }
}

TEST(IsCountedTest, EachPairUsesItsOwnFlags) {
  const int keys[] = {kStatisticsPair,
                      pairOf(TopListKey::topcall),
                      pairOf(TopListKey::topdlf),
                      pairOf(TopListKey::topdlkb),
                      pairOf(TopListKey::topulf),
                      pairOf(TopListKey::topulkb),
                      pairOf(TopListKey::toppost),
                      pairOf(TopListKey::topcps)};
  // Switches off one pair at a time and asks about all eight, at both levels. A flag read from a
  // neighbouring pair would show up as a wrong answer for one of them.
  for (int off : keys) {
    ListRunSetup setup = setupWith(off, '0', '0');
    for (int key : keys) {
      SCOPED_TRACE(::testing::Message() << "off " << off << " key " << key);
      EXPECT_EQ(isCounted(setup, key, 255), key != off);
      EXPECT_EQ(isCounted(setup, key, 200), key != off);
    }
  }
}

TEST(IsCountedTest, EqualLevelsApplyBothFlags) {
  // With both levels at 100 the user is SysOp and CoSysOp at once, so one flag that is off is
  // enough to leave the data out.
  EXPECT_FALSE(isCounted(setupWith(kStatisticsPair, '1', '0', 100, 100), kStatisticsPair, 100));
  EXPECT_FALSE(isCounted(setupWith(kStatisticsPair, '0', '1', 100, 100), kStatisticsPair, 100));
  EXPECT_TRUE(isCounted(setupWith(kStatisticsPair, '1', '1', 100, 100), kStatisticsPair, 100));
}

TEST(IsCountedTest, LevelsFromTheFile) {
  MemoryFileSystem fs;
  std::vector<std::string> lines = defaultLines();
  // Both flags of topcall are off, so here only the comparison of levels decides.
  lines[1] = "65535";
  lines[2] = "-1";
  lines[5] = "0";  // topcall sysop
  lines[6] = "0";  // topcall coSysop
  fs.addFile(kSetupFileName, setupFile(lines));
  ListRunSetup setup = loadListRunSetup(fs);
  EXPECT_FALSE(isCounted(setup, pairOf(TopListKey::topcall), 65535));
  // -1 names no access level a record can hold.
  for (std::int32_t level : {0, 1, 32768, 65534})
    EXPECT_TRUE(isCounted(setup, pairOf(TopListKey::topcall), level));

  // A level line that is no number makes the users of level 0 that (Co)SysOp.
  lines[1] = "";
  fs.addFile(kSetupFileName, setupFile(lines));
  setup = loadListRunSetup(fs);
  EXPECT_FALSE(isCounted(setup, pairOf(TopListKey::topcall), 0));
  // The CoSysOp level is still -1 with its flag off, so this also shows that -1 is not taken for
  // 65535.
  EXPECT_TRUE(isCounted(setup, pairOf(TopListKey::topcall), 65535));
}

TEST_F(SetupConfigTest, SaveWritesNineteenLinesWithCrLf) {
  SetupConfig config;
  for (int i = 0; i < kSetupLineCount; ++i) config.lines[i] = std::string(1, static_cast<char>('a' + i));
  config.lines[0] = "C:\\TORNADO ";
  config.lines[1] = "";
  saveSetupConfig(fs, config);
  EXPECT_EQ(fs.contents(kSetupFileName),
            "C:\\TORNADO "
            "\r\n\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\nk\r\nl\r\nm\r\nn\r\no\r\np\r\nq\r\nr\r\ns\r\n");
  EXPECT_EQ(fs.openOutputs(), 0);
}

TEST_F(SetupConfigTest, LoadAndSaveRoundTripByteForByte) {
  // Holds texts that the list run would convert or shorten, such as " 10.5", "01" and an empty
  // flag, along with quotes, a comma and a byte above 127. Loading for the editor and saving must
  // give all of them back unchanged.
  const std::string bytes =
      "D:\\BBS\\TOR\r\n255\r\n 10.5\r\n1\r\n0\r\nY\r\n\r\n01\r\n1\r\n0\r\n0\r\n1\r\n1\r\n1\r\n1\r\n0\r\n1\r\n"
      "\xb3\"x\",y\r\n1\r\n";
  fs.addFile(kSetupFileName, bytes);
  saveSetupConfig(fs, loadSetupConfig(fs));
  EXPECT_EQ(fs.contents(kSetupFileName), bytes);
}

TEST_F(SetupConfigTest, SaveDropsLinesAfterTheNineteenth) {
  std::vector<std::string> lines = defaultLines();
  lines.push_back("20");
  lines.push_back("21");
  write(lines);
  saveSetupConfig(fs, loadSetupConfig(fs));
  // The expected file is the first 19 lines; the two extra ones were not loaded and so cannot be
  // written back.
  lines.resize(kSetupLineCount);
  EXPECT_EQ(fs.contents(kSetupFileName), setupFile(lines));
}

TEST_F(SetupConfigTest, FailedSaveKeepsTheOldFile) {
  write(defaultLines());
  SetupConfig config = loadSetupConfig(fs);
  config.lines[1] = "1";
  // The save goes through the faulty wrapper while the result is read from the fs beneath it. The
  // level was changed from "255" to "1" first, so an overwritten file would differ from the old
  // one.
  FaultInjectingFileSystem faulty(fs);
  faulty.diskFullAfter(10);
  EXPECT_EQ(errorOf([&] { saveSetupConfig(faulty, config); }), kDiskFull);
  EXPECT_EQ(fs.contents(kSetupFileName), setupFile(defaultLines()));
  EXPECT_EQ(fs.openOutputs(), 0);
}

}  // namespace
}  // namespace mervo
