// The whole program over a BBS directory as DOS, DOSBox or dosemu leave it:
// names in upper, lower or mixed case, found without a rename; two
// spellings of one name refused with nothing written.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "config/setup_editor.h"
#include "files/dos_name_file_system.h"
#include "files/dos_names.h"
#include "run/list_run.h"
#include "script_settings/script_settings_editor.h"
#include "testing/bbs_fixture.h"
#include "testing/failure_words.h"
#include "testing/memory_file_system.h"
#include "testing/program_run.h"
#include "testing/run_error_checks.h"
#include "testing/script_editor_fixture.h"
#include "testing/top_records.h"
#include "userfile/user_file.h"

namespace mervo {
namespace {

using top_test::makeRecord;
using Files = std::map<std::string, std::string>;

// F10 arrives as two bytes, a NUL and then 'D'. The length must be given, or the string would end
// at the NUL and be empty.
const std::string kF10("\0D", 2);
const char* const kListNames[] = {"users.lst",   "stat.lst",    "topcall.lst", "topcps.lst", "topdlf.lst",
                                  "topdlkb.lst", "toppost.lst", "topulf.lst",  "topulkb.lst"};

// Some flags off, so that a setup.dat read wrongly shows in the lists.
constexpr const char* kFlags = "0110110110110110";

// Uses the same flags as tree(), so a setup.dat replaced by a test differs from the usual one only
// in its path or its line ends.
std::string setupDat(const std::string& path, const std::string& lineEnd = "\r\n") {
  return BbsFixture().setupFlags(kFlags).setupLine(1, path).setupLineEnd(lineEnd).setupText();
}

std::string usersTor() {
  return top_test::userFile(
      {makeRecord("Sys Op", Figures{{Figure::calls, 100}, {Figure::cps, 3000}}, 255),
       makeRecord("Anna", Figures{{Figure::calls, 7}, {Figure::dlFiles, 2}, {Figure::dlKBytes, 90}}),
       makeRecord(
           "Ben",
           Figures{{Figure::calls, 9}, {Figure::ulFiles, 1}, {Figure::messages, 4}, {Figure::cps, 1000}})});
}

// The start directory with setup.dat and the seven script settings files,
// the Tornado directory /bbs with users.tor and the mervo directory holding
// two lists of an earlier run.
MemoryFileSystem tree(NameCase style) {
  BbsFixture bbs;
  bbs.names(style).setupFlags(kFlags).usersTor(usersTor());
  // Lists are numbered from 1 while the array of their contents starts at 0, hence the - 1.
  for (int list = 1; list <= kScriptListCount; ++list) {
    bbs.startFile(testing::fileName(list), testing::kStartFiles[list - 1]);
  }
  // These two lists exist before any run, so a list run has to write them under the spelling they
  // already have. The other seven it must name itself.
  return bbs.tornadoFile("mervo/users.lst", "old").tornadoFile("mervo/topcall.lst", "old").build();
}

// The disk is taken by reference, so the caller can inspect what the run left on it. F10 is the
// only key queued, which is all the two editors need to end.
ProgramOutcome run(const std::string& mode, MemoryFileSystem& disk) {
  DosNameFileSystem fs(disk, "/start");
  return runWholeProgram(mode, fs, {.keys = kF10});
}

// The words of the failure of its own kind the mode ends in, "" for none
// (or for a failure the role, the number and the errno alone tell).
std::string wordsOf(const std::string& mode, MemoryFileSystem disk) {
  DosNameFileSystem fs(disk, "/start");
  TextScreen screen;
  screen.queueKeys(kF10);
  const std::optional<RunError> failure = failureOf([&] {
    ErrorLocation location;
    if (mode == "DO")
      runListRun(
          fs, location, [] { return 0; }, 0);
    if (mode == "SETUP") runSetupEditor(screen, fs);
    if (mode == "SETTRS") runScriptSettingsEditor(screen, fs);
  });
  return failure && failure->facts().kind != FailureKind::None ? failureWords(*failure) : "";
}

// The files by the lower-case spelling of their path, each name found once.
Files byDosName(const MemoryFileSystem& disk) {
  // Trees in different cases can only be compared once their paths are folded. Folding also
  // exposes duplicates: if both TOPCALL.LST and topcall.lst were in one directory, the second
  // could not be inserted and the check would fail.
  Files found;
  for (const auto& [path, bytes] : disk.files()) {
    std::string folded = path;
    for (char& c : folded) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    EXPECT_TRUE(found.emplace(folded, bytes).second) << "a second spelling of " << path;
    // A name that begins with a dot, in whatever directory, counts as a temporary file that was
    // not renamed or removed.
    EXPECT_EQ(path.find("/."), std::string::npos) << "a temporary file left: " << path;
  }
  return found;
}

TEST(DosNamesProgram, UpperLowerAndMixedTreesGiveTheSameFilesWithOneSpellingEach) {
  for (const std::string mode : {"DO", "SETUP", "SETTRS"}) {
    // The lower-case tree sets the standard. If its own run failed there would be nothing to
    // compare with, so that is an assertion.
    MemoryFileSystem reference = tree(NameCase::lower);
    ASSERT_EQ(run(mode, reference).status, kExitSuccess) << mode;
    // Taken after the run, so it holds the files the mode wrote as well as those it left alone.
    const Files expected = byDosName(reference);
    for (NameCase style : {NameCase::upper, NameCase::mixed}) {
      SCOPED_TRACE(mode + (style == NameCase::upper ? " upper" : " mixed"));
      MemoryFileSystem disk = tree(style);
      const ProgramOutcome outcome = run(mode, disk);
      EXPECT_EQ(outcome.status, kExitSuccess) << outcome.trapped;
      EXPECT_EQ(byDosName(disk), expected);
      // The spelling checks below concern the lists, which only the list run writes.
      if (mode != "DO") continue;
      // What was there keeps its spelling; what is new takes the case of its
      // directory, or of its entries when that is mixed.
      const std::string mervo = "/bbs/" + inNameCase("mervo", style) + "/";
      for (const char* name : kListNames) {
        const bool kept = std::string(name) == "users.lst" || std::string(name) == "topcall.lst";
        // In the upper-case tree all nine names are expected in capitals. In the mixed tree
        // users.lst and topcall.lst keep the mixed spelling they had, while a new one such as
        // topcps.lst is expected in lower case.
        const std::string spelled = style == NameCase::upper || kept ? inNameCase(name, style) : name;
        EXPECT_TRUE(disk.exists(mervo + spelled)) << spelled;
      }
    }
  }
}

// Each case spoils a good lower-case tree in one way and names the trap it must end in. The same
// fault has a different location depending on the mode: a doubled setup.dat is reported at
// kLocationSetup by the list run and at kLocationOutput by the editor.
TEST(DosNamesProgram, TwoSpellingsAndBadSettingsFilesEndInTheTrapWithNothingWritten) {
  struct Case {
    std::string name, mode;
    std::function<void(MemoryFileSystem&)> change;
    // The error number and the location together make the trap text; the words are a part that the
    // message must contain, with "" standing for no words at all.
    int number, location;
    std::string words;
  } cases[] = {
      {"a stale upper-case list beside a lower-case one", "DO",
       [](MemoryFileSystem& disk) { disk.addFile("/bbs/mervo/TOPCALL.LST", "last year"); },
       kPathFileAccessError, kLocationScan, "\"/bbs/mervo/TOPCALL.LST\" and \"/bbs/mervo/topcall.lst\""},
      {"two spellings of a list not written yet", "DO",
       [](MemoryFileSystem& disk) {
         // The files are added in the opposite order to the one in the message. The pair is
         // expected in byte order, where the capital 'O' of TOPPOST comes before the 'o' of
         // TopPost.
         disk.addFile("/bbs/mervo/TopPost.lst", "a");
         disk.addFile("/bbs/mervo/TOPPOST.LST", "b");
       },
       kPathFileAccessError, kLocationScan, "\"/bbs/mervo/TOPPOST.LST\" and \"/bbs/mervo/TopPost.lst\""},
      {"a mervo.ini found in upper case with a period it does not know", "DO",
       [](MemoryFileSystem& disk) {
         disk.addFile("/start/MERVO.INI",
                      "[Web]\r\npage = mervo/top10.html\r\n[HISTORY]\r\nperiods = fortnight\r\n");
       },
       kIllegalCall, kLocationSetup, "MERVO.INI line 4: \"fortnight\" is not a period mervo knows"},
      // The words send the SysOp to a line of the file on disk.
      {"a MERVO.INI with a json and no page", "DO",
       [](MemoryFileSystem& disk) { disk.addFile("/start/MERVO.INI", "[WEB]\r\njson = top10.json\r\n"); },
       kIllegalCall, kLocationSetup, "MERVO.INI line 2: json is a copy of the page's figures"},
      {"a Mervo.Ini with a page naming a directory", "DO",
       [](MemoryFileSystem& disk) { disk.addFile("/start/Mervo.Ini", "[web]\r\npage = /www/\r\n"); },
       kIllegalCall, kLocationSetup, "Mervo.Ini line 2: page must name the HTML file to write"},
      {"a MERVO.INI with a code page iconv does not know", "DO",
       [](MemoryFileSystem& disk) { disk.addFile("/start/MERVO.INI", "[web]\r\ncodepage = 99999\r\n"); },
       kIllegalCall, kLocationSetup, "codepage 99999 in MERVO.INI is not one"},
      {"a MERVO.INI with a line that is none", "DO",
       [](MemoryFileSystem& disk) { disk.addFile("/start/MERVO.INI", "[web]\r\npage\r\n"); }, kIllegalCall,
       kLocationSetup, "MERVO.INI line 2: "},
      {"two spellings of mervo", "DO", [](MemoryFileSystem& disk) { disk.addDirectory("/bbs/MERVO"); },
       kPathFileAccessError, kLocationScan, "\"/bbs/MERVO\" and \"/bbs/mervo\""},
      {"two spellings of users.tor", "DO", [](MemoryFileSystem& disk) { disk.addFile("/bbs/USERS.TOR", ""); },
       kPathFileAccessError, kLocationScan, "\"/bbs/USERS.TOR\" and \"/bbs/users.tor\""},
      {"two spellings of setup.dat in the list run", "DO",
       [](MemoryFileSystem& disk) { disk.addFile("/start/SETUP.DAT", setupDat("/bbs")); },
       kPathFileAccessError, kLocationSetup, "\"/start/SETUP.DAT\" and \"/start/setup.dat\""},
      {"two spellings of setup.dat in the editor", "SETUP",
       [](MemoryFileSystem& disk) { disk.addFile("/start/Setup.dat", setupDat("/bbs")); },
       kPathFileAccessError, kLocationOutput, "\"/start/Setup.dat\" and \"/start/setup.dat\""},
      {"two spellings of a script settings file", "SETTRS",
       [](MemoryFileSystem& disk) { disk.addFile("/start/TOPDLKB.DAT", "x"); }, kPathFileAccessError,
       kLocationOutput, "\"/start/TOPDLKB.DAT\" and \"/start/topdlkb.dat\""},
      {"a DOS path on line 1", "DO",
       [](MemoryFileSystem& disk) { disk.addFile("/start/setup.dat", setupDat("C:\\TORNADO")); },
       kPathNotFound, kLocationSetup, "must name the Tornado directory as Linux sees it"},
      {"a Tornado path that names nothing", "DO",
       [](MemoryFileSystem& disk) { disk.addFile("/start/setup.dat", setupDat("/srv/none")); }, kPathNotFound,
       kLocationSetup, ""},
      {"LF-only setup.dat in the list run", "DO",
       [](MemoryFileSystem& disk) { disk.addFile("/start/setup.dat", setupDat("/bbs", "\n")); },
       kInputPastEnd, kLocationSetup, "sed -i 's/$/\\r/' setup.dat"},
      {"LF-only setup.dat in the editor", "SETUP",
       [](MemoryFileSystem& disk) { disk.addFile("/start/setup.dat", setupDat("/bbs", "\n")); },
       kInputPastEnd, kLocationOutput, "ends its lines with LF only"},
      {"LF-only script settings file", "SETTRS",
       [](MemoryFileSystem& disk) { disk.addFile("/start/topcps.dat", "Y\n1\n2\n3\n4\n5\n6\n7\n8\n9\n"); },
       kInputPastEnd, kLocationOutput, "sed -i 's/$/\\r/' topcps.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem disk = tree(NameCase::lower);
    // A file added under a spelling that tree() already used replaces that file; under another
    // spelling it stands beside it as a second one.
    c.change(disk);
    // Copied after the change, so the comparison below shows only what the run did and not what
    // the case itself put there.
    const Files before = disk.files();
    // The first run works on a copy of the disk, so the full run on the next line meets the same
    // fault afresh.
    const std::string words = wordsOf(c.mode, disk);
    const ProgramOutcome outcome = run(c.mode, disk);
    EXPECT_EQ(outcome.status, kExitTrapped);
    EXPECT_EQ(outcome.trapped, trapText(c.number, c.location));
    // Paths and contents must both be the same, so even the old lists may not have been rewritten
    // before the trap.
    EXPECT_EQ(disk.files(), before);
    EXPECT_EQ(disk.openOutputs(), 0);
    // A search for "" would succeed in any message, so a case without words needs its own check
    // for equality.
    if (c.words.empty()) {
      EXPECT_EQ(words, "");
    } else {
      EXPECT_NE(words.find(c.words), std::string::npos) << words;
    }
  }
}

// The page lives in the web's tree, where case matters: its path is used
// exactly as written, relative or not, beside any other spelling.
TEST(DosNamesProgram, TheWebPageIsWrittenUnderItsPathExactlyAsWritten) {
  // A relative page starts from the Tornado directory: "mervo/top10.html" is written to
  // /bbs/mervo/top10.html. The others are the same name in different case, which for a list would
  // be refused as a second spelling but for the page must neither stop the run nor be touched.
  struct Case {
    std::string page, written;
    std::vector<std::string> others;
  } cases[] = {
      {"/www/top10.html", "/www/top10.html", {"/www/Top10.html"}},
      {"mervo/top10.html", "/bbs/mervo/top10.html", {"/bbs/mervo/TOP10.HTML", "/bbs/mervo/Top10.html"}},
      {"mervo/TOP10.HTML", "/bbs/mervo/TOP10.HTML", {"/bbs/mervo/top10.html"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    MemoryFileSystem disk = tree(NameCase::lower);
    // The directory of the page has to exist beforehand, since the run does not create it; the
    // last part of this test shows what happens otherwise.
    disk.addDirectory("/www");
    disk.addFile("/start/mervo.ini", "[web]\npage = " + c.page + "\n");
    for (const std::string& other : c.others) disk.addFile(other, "unrelated");
    const ProgramOutcome outcome = run("DO", disk);
    EXPECT_EQ(outcome.status, kExitSuccess) << outcome.trapped << outcome.words;
    EXPECT_NE(disk.contents(c.written).find("<!DOCTYPE html>"), std::string::npos);
    // Had the page been written through the search that ignores case, one of these files could
    // have received it instead.
    for (const std::string& other : c.others) EXPECT_EQ(disk.contents(other), "unrelated") << other;
  }

  // The mervo directory of the Tornado tree is found in any case for the
  // lists, but not for the page: a page in a directory that is not there
  // as written stops the run before anything is written.
  MemoryFileSystem disk = tree(NameCase::upper);
  // In this tree the directory is /bbs/MERVO, so the "mervo" of the page names nothing, although
  // the lists would find their way there.
  disk.addFile("/start/mervo.ini", "[web]\npage = mervo/top10.html\n");
  const Files before = disk.files();
  const ProgramOutcome outcome = run("DO", disk);
  EXPECT_EQ(outcome.status, kExitTrapped);
  EXPECT_EQ(outcome.trapped, trapText(kPathNotFound, kLocationSetup));
  EXPECT_NE(outcome.words.find("mervo (page in mervo.ini) does not exist"), std::string::npos)
      << outcome.words;
  // The page's directory is checked during setup, ahead of the lists, so the two old lists must
  // still have their old contents.
  EXPECT_EQ(disk.files(), before);
}

TEST(DosNamesProgram, APathTypedInTheWrongCaseFindsTheTornadoDirectory) {
  MemoryFileSystem disk = tree(NameCase::lower);
  // Both the case and the closing slash differ from the directory on disk, yet the run must end up
  // in "/bbs", spelled as it is there.
  disk.addFile("/start/setup.dat", setupDat("/BBS/"));
  MemoryFileSystem reference = tree(NameCase::lower);
  ASSERT_EQ(run("DO", reference).status, kExitSuccess);
  EXPECT_EQ(run("DO", disk).status, kExitSuccess);
  EXPECT_EQ(disk.currentDirectory(), "/bbs");
  // The lists are compared one by one because the two trees as a whole cannot be equal: their
  // setup.dat files hold different paths.
  for (const char* name : kListNames) {
    EXPECT_EQ(disk.contents(std::string("/bbs/mervo/") + name),
              reference.contents(std::string("/bbs/mervo/") + name))
        << name;
  }
}

}  // namespace
}  // namespace mervo
