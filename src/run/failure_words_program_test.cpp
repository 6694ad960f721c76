// The whole program's words after a failure as the SysOp reads them: files
// named as they are spelled on the disk, and bytes from the SysOp's files
// never reaching the terminal as control bytes.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "base/install_paths.h"
#include "files/dos_name_file_system.h"
#include "run/driver.h"
#include "testing/bbs_fixture.h"
#include "testing/memory_file_system.h"
#include "text/text_screen.h"

namespace mervo {
namespace {

std::string setupDat(const std::string& tornadoPath, int lines = 19) {
  std::string bytes = tornadoPath + "\r\n255\r\n200\r\n";
  for (int line = 3; line < lines; ++line) bytes += "1\r\n";
  return bytes;
}

// A settings directory /home/bbs and a Tornado directory /srv/tornado, all
// names in upper case as DOS leaves them.
MemoryFileSystem dosTree(const std::string& setup, const std::string& tornado = "/srv/tornado") {
  return BbsFixture()
      .names(NameCase::upper)
      .startIn("/home/bbs")
      .tornadoAt(tornado)
      .setupBytes(setup)
      .usersTor(std::string(2 * 624, '\0'))
      .build();
}

struct Outcome {
  int status;
  std::string words, err, done;
};

Outcome run(MemoryFileSystem& disk, bool terminal, const char* command = "DO") {
  const std::string start = disk.currentDirectory();
  DosNameFileSystem fs(disk, start);
  TextScreen screen;
  std::ostringstream out, err;
  ProgramIo io{fs, terminal, out, err, [] { return 0; }};
  io.userListFlushThreshold = 0;
  io.surroundings = {start, "bbs", [&disk] { return disk.currentDirectory(); }, {}};
  const int status = runProgram(command, screen, io);
  return {status, io.trappedWords, err.str(), io.doneWords};
}

TEST(FailureWordsProgram, OnADosTreeFilesAreNamedAsSpelledOnTheDisk) {
  struct Case {
    const char* what;
    std::function<MemoryFileSystem()> tree;
    std::string words;  // a piece of them
  } cases[] = {
      {"a short SETUP.DAT", [] { return dosTree(setupDat("/srv/tornado", 2)); },
       "SETUP.DAT has 3 lines, it needs 19: copy the sample over it (cp " + std::string(kSampleDirectory) +
           "/setup.dat /home/bbs/SETUP.DAT)"},
      {"an access level out of range", [] { return dosTree("/srv/tornado\r\n1e10\r\n" + setupDat("", 17)); },
       "line 2 of SETUP.DAT holds the access level \"1e10\", beyond -2147483648 to 2147483647: correct it "
       "with mervo SETUP, run in /home/bbs"},
      {"a Tornado directory that is not there", [] { return dosTree(setupDat("/srv/gone")); },
       "line 1 of /home/bbs/SETUP.DAT names it"},
      {"a directory in place of a list",
       [] {
         MemoryFileSystem disk = dosTree(setupDat("/srv/tornado"));
         disk.addDirectory("/srv/tornado/MERVO/STAT.LST");
         return disk;
       },
       "/srv/tornado/MERVO/STAT.LST is a directory"},
      // A folder still to be made, and the files to be made in it, are
      // named as they will be spelled: in the case of their directory.
      {"a missing list directory",
       [] {
         return BbsFixture()
             .names(NameCase::upper)
             .startIn("/home/bbs")
             .tornadoAt("/srv/TORNADO")
             .setupBytes(setupDat("/srv/TORNADO"))
             .usersTor(std::string(624, '\0'))
             .withoutMervoFolder()
             .build();
       },
       "/srv/TORNADO/MERVO does not exist (No such file or directory), so USERS.LST cannot be written "
       "there: mervo never creates the list directory; create it (mkdir /srv/TORNADO/MERVO)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem disk = c.tree();
    const Outcome outcome = run(disk, false);
    EXPECT_EQ(outcome.status, kExitTrapped);
    EXPECT_NE(outcome.words.find(c.words), std::string::npos) << outcome.words;
  }
}

// The copy the words give puts the missing file beside the others in the
// case of their directory (DOS leaves it all in upper case), not in the
// sample's.
TEST(FailureWordsProgram, AMissingScriptSettingsFileIsToBeCopiedInTheCaseOfItsDirectory) {
  BbsFixture tree = BbsFixture().names(NameCase::upper).startIn("/srv/TORNADO").tornadoAt("/srv/TORNADO");
  for (const char* name :
       {"TOPCALL.DAT", "TOPDLF.DAT", "TOPDLKB.DAT", "TOPPOST.DAT", "TOPULF.DAT", "TOPULKB.DAT"})
    tree.startFile(name, setupDat("1", 12));
  MemoryFileSystem disk = tree.build();
  const Outcome outcome = run(disk, true, "SETTRS");
  EXPECT_EQ(outcome.status, kExitTrapped);
  EXPECT_NE(outcome.words.find("TOPCPS.DAT not found in /srv/TORNADO"), std::string::npos) << outcome.words;
  EXPECT_NE(
      outcome.words.find("(cp " + std::string(kSampleDirectory) + "/topcps.dat /srv/TORNADO/TOPCPS.DAT)"),
      std::string::npos)
      << outcome.words;
}

TEST(FailureWordsProgram, ControlBytesFromTheFilesAreShownNotSent) {
  // Line 1 of setup.dat names a directory that is not there, with the
  // bytes that would clear the screen and ring the bell.
  MemoryFileSystem missing = dosTree(setupDat("/srv/\x1b[2J\a"));
  const Outcome trapped = run(missing, false);
  EXPECT_EQ(trapped.status, kExitTrapped);
  EXPECT_NE(trapped.words.find("/srv/\\x1B[2J\\x07"), std::string::npos) << trapped.words;
  EXPECT_EQ(trapped.err.find('\x1b'), std::string::npos);
  EXPECT_EQ(trapped.err.find('\a'), std::string::npos);

  // The same directory there: the line that says what was done names it.
  MemoryFileSystem there = dosTree(setupDat("/srv/\x1b[2J"), "/srv/\x1b[2J");
  const Outcome done = run(there, true);
  EXPECT_EQ(done.status, kExitSuccess);
  EXPECT_NE(done.done.find("written to /srv/\\x1B[2J/MERVO"), std::string::npos) << done.done;
  EXPECT_EQ(done.done.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace mervo
