#include "settings/mervo_ini.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "files/dos_name_file_system.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

// The [web] settings as "key=value@line".
std::string webOf(const MervoIni& ini) {
  // A blank follows every setting, the last one too, so the expected strings end in a blank.
  std::string text;
  for (const IniSetting& setting : ini.web)
    text += setting.key + "=" + setting.value + "@" + std::to_string(setting.line) + " ";
  return text;
}

TEST(MervoIniTest, GivesEachSectionItsOwnSettings) {
  struct Case {
    std::string_view text, web;
    bool history;
    std::vector<Period> periods;
  } cases[] = {
      {"", "", false, {}},
      {"; nothing yet\n", "", false, {}},
      {"[web]\npage = a.html\n", "page=a.html@2 ", false, {}},
      // A heading alone switches its section on.
      {"[history]\n", "", true, {}},
      {"[History]\rPERIODS = Day\r[WEB]\rPage = a.html\rTitle = T\r",
       "page=a.html@4 title=T@5 ",
       true,
       {Period::Day}},
      // Headings and keys in any case, as a SysOp writes them.
      {"[Web]\nPage = a.html\nJSON = a.json\nCodePage = 850\n[History]\nPeriods = week\nWeek_Starts = "
       "Sunday\nKEEP_DAYS = 99\n",
       "page=a.html@2 json=a.json@3 codepage=850@4 ",
       true,
       {Period::Week}},
      // One section under two headings is one section.
      {"[web]\npage = a.html\n[history]\nperiods = year\n[web]\ntitle = t\n",
       "page=a.html@2 title=t@6 ",
       true,
       {Period::Year}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const MervoIni ini = parseMervoIni(c.text);
    EXPECT_EQ(webOf(ini), c.web);
    // Stops at the first row where the section is wrongly there or wrongly missing. A row without
    // [history] has no periods to compare.
    ASSERT_EQ(ini.history.has_value(), c.history);
    if (ini.history) {
      EXPECT_EQ(ini.history->periods, c.periods);
    }
  }
}

TEST(MervoIniTest, IsCheckedWholeAndTheFirstFaultIsTold) {
  struct Case {
    std::string_view text, words;
  } cases[] = {
      {"[Www]\n",
       "mervo.ini line 1: section [www] is not one mervo knows; it reads [web], [history] and [metrics]"},
      {"[web]\npage = a\n[histroy]\nperiods = week\n", "mervo.ini line 3: section [histroy] is not one"},
      {"keep_days = 9\n[history]\n",
       "mervo.ini line 1: \"keep_days\" stands before a [web], [history] or [metrics] heading"},
      {"[history]\nperiod = week\n",
       "mervo.ini line 2: \"period\" is not a setting mervo knows; [history] has periods, week_starts, "
       "keep_days, quiet_days and time_zone"},
      {"[history]\npage = a.html\n",
       "mervo.ini line 2: \"page\" is not a setting mervo knows; [history] has"},
      {"[web]\nperiods = week\n",
       "mervo.ini line 2: \"periods\" is not a setting mervo knows; [web] has page, json, title and "
       "codepage"},
      // A key given twice, in any case, also under a second heading.
      {"[history]\nperiods = week\nPeriods = month\n",
       "mervo.ini line 3: periods is given a second time in [history]"},
      {"[web]\npage = a\n[history]\n[WEB]\nPAGE = b\n",
       "mervo.ini line 5: page is given a second time in [web]"},
      // A fault in [web] is told although [history] is fine, and the other way round.
      {"[history]\nperiods = week\n[web]\npage = a\njunk\n", "mervo.ini line 5: is neither"},
      {"[web]\npage = a.html\n[history]\nkeep_days = many\n", "mervo.ini line 4: keep_days takes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto error = failureOf([&] { parseMervoIni(c.text); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), kIllegalCall);
    EXPECT_EQ(error->facts().path, "mervo.ini");
    EXPECT_NE(detailOf(*error).find(c.words), std::string::npos) << detailOf(*error);
  }
}

TEST(MervoIniTest, LoadsFromTheCurrentDirectoryInAnyCaseAndAMissingFileIsNothing) {
  MemoryFileSystem disk;
  disk.addDirectory("/start");
  disk.changeDirectory("/start");
  DosNameFileSystem empty(disk, "/start");
  // No file has been added yet, so this must return the empty settings and not throw.
  const MervoIni none = loadMervoIni(empty);
  EXPECT_TRUE(none.web.empty());
  EXPECT_FALSE(none.history);

  // The file is spelled in mixed case while loadMervoIni asks for the name in lower case; finding
  // it is the work of DosNameFileSystem. Its [history] has a heading and no settings, which is
  // enough for history to be present.
  disk.addFile("/start/Mervo.INI", "[web]\npage = /www/top.html\n[history]\n");
  DosNameFileSystem fs(disk, "/start");
  const MervoIni ini = loadMervoIni(fs);
  EXPECT_EQ(webOf(ini), "page=/www/top.html@2 ");
  EXPECT_TRUE(ini.history);

  FaultInjectingFileSystem faulty(disk);
  // A busy file is not a missing one. If loadMervoIni treated it so, the run would go on without
  // the SysOp's settings, so the error has to come through.
  faulty.failOn(FileOp::readFile, "mervo.ini", EBUSY);
  disk.addFile("/start/mervo.ini", "");
  EXPECT_EQ(errorOf([&] { loadMervoIni(faulty); }), kPermissionDenied);
}

}  // namespace
}  // namespace mervo
