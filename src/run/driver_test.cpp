#include "run/driver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "base/run_error.h"
#include "files/dos_name_file_system.h"
#include "testing/bbs_fixture.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/fixed_calendar.h"
#include "testing/memory_file_system.h"
#include "testing/picture_log.h"
#include "testing/scratch_folder.h"

namespace mervo {
namespace {

// What is left of a run once the streams and the ProgramIo inside runWith are gone. The trapped
// words and the done words are not carried over, so tests of those cannot use runWith.
struct ProgramRun {
  int status;
  std::string out, err;
  TextScreen screen;
};

// The surroundings stay empty here, so messages from such a run name no current directory and no
// user.
ProgramRun runWith(std::string_view command, MemoryFileSystem& fs, bool terminal,
                   std::string_view keys = {}) {
  std::ostringstream out, err;
  ProgramRun run{0, "", "", TextScreen()};
  run.screen.queueKeys(keys);
  // The fields follow their order in ProgramIo, and those after the signal source keep their
  // defaults. The lambda's 0 means that no signal is pending, so the run is not interrupted.
  ProgramIo io{fs, terminal, out, err, [] { return 0; }};
  run.status = runProgram(command, run.screen, io);
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(Driver, UsageWithoutATerminalGoesToStdout) {
  MemoryFileSystem fs;
  // HELP without dashes is not the help option: it counts as a wrong parameter and selects the
  // usage, which still ends with status 0.
  ProgramRun run = runWith("HELP", fs, false);
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_NE(run.out.find("  Empty Command Line or Wrong Parameters. :-(\n"), std::string::npos);
  EXPECT_EQ(run.err, "");
}

// stdout on a full disk or a closed pipe: the usage never arrived.
TEST(Driver, UsageThatCannotBeWrittenEndsWithStatus1) {
  MemoryFileSystem fs;
  TextScreen screen;
  std::ostringstream out, err;
  // With badbit set beforehand the insertion of the usage text fails, so the stream tests false
  // after the flush and the run returns kExitTrapped.
  out.setstate(std::ios::badbit);
  ProgramIo io{fs, false, out, err, [] { return 0; }};
  EXPECT_EQ(runProgram("HELP", screen, io), kExitTrapped);
}

TEST(Driver, UsageOnATerminalIsDrawnAndNothingPrinted) {
  MemoryFileSystem fs;
  ProgramRun run = runWith("", fs, true);
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.out, "");
  // The row is 80 cells wide and padded with blanks, so only the 45 characters of the message are
  // compared.
  EXPECT_EQ(run.screen.rowText(6).substr(0, 45), "  Empty Command Line or Wrong Parameters. :-(");
  EXPECT_EQ(run.screen.cursorRow(), 21);
}

TEST(Driver, EditorsRefuseWithoutATerminalAndTouchNothing) {
  for (const char* word : {"SETUP", "SETTRS"}) {
    SCOPED_TRACE(word);
    MemoryFileSystem fs;
    // The bytes are a marker to compare afterwards. The refusal comes before the editor is
    // started, so the run ends without reading them as settings.
    fs.addFile("setup.dat", "unchanged");
    ProgramRun run = runWith(word, fs, false);
    EXPECT_EQ(run.status, kExitTrapped);
    EXPECT_NE(run.err.find("needs a terminal"), std::string::npos);
    EXPECT_EQ(fs.contents("setup.dat"), "unchanged");
    EXPECT_EQ(fs.openOutputs(), 0);
  }
}

// The empty file system makes the list run fail on setup.dat with error 53 at location 222, which
// has a message of its own. The same failure is run both ways, because the trap writes to err only
// when there is no terminal.
TEST(Driver, FailureEndsInTheTrapWithStatus1) {
  MemoryFileSystem fs;
  ProgramRun plain = runWith("DO", fs, false);
  EXPECT_EQ(plain.status, kExitTrapped);
  // The trap's own lines first, then the plain words.
  EXPECT_EQ(plain.err.substr(0, 95),
            "Can't Find File \"SETUP.DAT\"\nPlease, Run \"MERVO /setup\" To Configure Program\nsetup.dat not "
            "found");
  EXPECT_EQ(plain.out, "");

  ProgramRun shown = runWith("DO", fs, true);
  EXPECT_EQ(shown.status, kExitTrapped);
  EXPECT_EQ(shown.err, "");
  // rowText gives a string counted from 0, so offset 27 is column 28, where the trap puts this
  // message.
  EXPECT_EQ(shown.screen.rowText(11).substr(27, 27), "Can't Find File \"SETUP.DAT\"");
}

// The options are answered before runProgram clears the screen or picks a mode. Hence the text
// goes to out with and without a terminal, and the empty file system does no harm.
TEST(Driver, HelpAndVersionPrintTheirTextAndLeaveTheScreenAsItWas) {
  for (bool terminal : {false, true}) {
    SCOPED_TRACE(terminal);
    MemoryFileSystem fs;
    ProgramRun help = runWith("--HELP", fs, terminal);
    EXPECT_EQ(help.status, kExitSuccess);
    EXPECT_EQ(help.out.substr(0, 35), "\n  MERVO - Pelvane. Version 1.00\n  ");
    EXPECT_NE(help.out.find(
                  "    SETTRS Setup Tornado Scripts\n  Run it in the settings directory\n  See man mervo\n"),
              std::string::npos);
    EXPECT_EQ(help.screen.rowText(1), std::string(80, ' '));
    ProgramRun version = runWith("-V", fs, terminal);
    EXPECT_EQ(version.status, kExitSuccess);
    EXPECT_EQ(version.out, "mervo 1.00\n");
    EXPECT_EQ(version.err, "");
  }
}

// A missing setup.dat gives 53 here too, but the location was set to 137 before the editor
// started, so the missing-file message does not apply. From the top row of the cleared screen two
// line ends bring the general message to row 3.
TEST(Driver, EditorFailureIsLocation137WithTheGeneralMessage) {
  MemoryFileSystem fs;
  ProgramRun run = runWith("SETUP", fs, true);
  EXPECT_EQ(run.status, kExitTrapped);
  EXPECT_NE(run.screen.rowText(3).find("Warning!!! Error # 53 in line # 137 ."), std::string::npos);
}

// Each call gives a fresh fixture, so a test can chain its own start directory and files onto it
// without touching another test's.
BbsFixture bbs() {
  return BbsFixture().setupFlags("1010101010101010");
}

// The setup text that the fixture writes, kept for comparing setup.dat byte for byte after a run.
const std::string kSetupDat = bbs().setupText();

TEST(Driver, LeavingAnEditorShowsTheClosingScreen) {
  MemoryFileSystem fs;
  fs.addFile("setup.dat", kSetupDat);
  const std::string before = fs.contents("setup.dat");
  // Esc leaves the editor without saving. That is a normal end, so the closing screen follows,
  // unlike after a failure or a signal.
  ProgramRun run = runWith("SETUP", fs, true, "\x1b");
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(fs.contents("setup.dat"), before);
  EXPECT_EQ(run.screen.cursorRow(), 21);
  EXPECT_NE(run.screen.rowText(16).find("Pelvane 1.00"), std::string::npos);
}

// While the editor stays open after a failed save, its words send the SysOp
// to F10; once he has left it with Esc, the trap's words send him to run
// mervo again.
TEST(Driver, AnOpenEditorsWordsSayToPressF10Again) {
  MemoryFileSystem memory;
  memory.addFile("setup.dat", kSetupDat);
  FaultInjectingFileSystem fs(memory);
  fs.diskFullAfter(0);
  // F10 is a zero byte followed by 'D'. The length 2 is needed, since a string made from the bare
  // literal would stop at the zero byte and be empty.
  PictureLog log({std::string("\0D", 2), "\x1b"});
  TextScreen screen(&log);
  std::ostringstream out, err;
  ProgramIo io{fs, true, out, err, [] { return 0; }};
  EXPECT_EQ(runProgram("SETUP", screen, io), kExitTrapped);
  // One picture for each key: the first before F10, the second after the failed save while the
  // editor waits for Esc. The next line indexes shots[1], so the test must stop here if it is
  // absent.
  ASSERT_EQ(log.shots.size(), 2u);
  // The words are wrapped to the screen's width and may run over two rows, so both rows are joined
  // before the search.
  const std::string open = log.shots[1].rowText(22) + log.shots[1].rowText(23);
  EXPECT_NE(open.find("press F10 again"), std::string::npos) << open;
  EXPECT_EQ(open.find("mervo again"), std::string::npos) << open;
  // These words are made anew by the trap, whose context does not set editorStaysOpen, so the same
  // failure now gives different advice.
  EXPECT_NE(io.trappedWords.find("run mervo again"), std::string::npos) << io.trappedWords;
  EXPECT_EQ(memory.contents("setup.dat"), kSetupDat);
}

// The signal arrives once the mode has done its work (the list run past its
// last look, the editor after its last key): the files stand complete, and
// still the run ends as interrupted, without the closing screen.
TEST(Driver, SignalAfterTheLastLookStillEndsTheRunAsInterrupted) {
  struct Case {
    const char* command;
    std::string keys;
    int signal;
  } cases[] = {
      {"DO", "", SIGTERM},
      {"SETUP", "\x1b", SIGHUP},
      {"SETUP", std::string("\0D", 2), SIGINT},  // F10: saved, then the signal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.signal));
    // One user record is 624 bytes, so this is a list of one user. Starting in "/" puts the
    // fixture's setup.dat at /setup.dat.
    MemoryFileSystem fs = bbs().startIn("/").usersTor(std::string(624, '\0')).build();
    // Before the last list file is written no signal has come.
    auto late = [&fs, &c] {
      // For DO the signal must stay hidden until the last list file exists, or an earlier look
      // would stop the run halfway. The setup editor is not given the signal source, so for SETUP
      // the signal can be there from the start: runMode asks only after the editor returns.
      const bool done = std::string(c.command) != "DO" || fs.exists("/bbs/mervo/topulkb.lst");
      return done ? c.signal : 0;
    };
    TextScreen screen;
    screen.queueKeys(c.keys);
    std::ostringstream out, err;
    ProgramIo io{fs, true, out, err, late};
    // runProgram catches RunError and bad_alloc but lets ProgramInterrupted through to its caller.
    // Returning at all is therefore the failure here.
    try {
      runProgram(c.command, screen, io);
      ADD_FAILURE() << "the run passed as finished";
    } catch (const ProgramInterrupted& interrupted) {
      EXPECT_EQ(interrupted.signal(), c.signal);
    }
    // This holds for the F10 case as well: saving settings that were not edited writes the same
    // bytes again.
    EXPECT_EQ(fs.contents("/setup.dat"), kSetupDat);
    if (std::string(c.command) == "DO") {
      // One record of zeros: one user, nothing else.
      EXPECT_EQ(fs.contents("/bbs/mervo/stat.lst"),
                "1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
      EXPECT_TRUE(fs.exists("/bbs/mervo/topulkb.lst"));
      EXPECT_TRUE(fs.exists("/bbs/mervo/users.lst"));
    }
    EXPECT_EQ(fs.openOutputs(), 0);
    // The check for a signal comes before showClosingScreen, so the program's name must be missing
    // from row 16.
    EXPECT_EQ(screen.rowText(16).find("Pelvane 1.00"), std::string::npos);
  }
}

// On a terminal a line below the last picture says what was done; without
// one a run that went well says nothing.
TEST(Driver, SaysWhatWasDoneOnATerminalOnly) {
  struct Case {
    const char* command;
    std::string keys;
    bool terminal;
    std::string done;
    std::string ini = {};
    std::uint32_t pageBits = 0;     // of a page there before the run, which it keeps
    std::uint32_t jsonBits = 0;     // the same for its JSON copy
    std::uint32_t metricsBits = 0;  // and for the metrics file
  } cases[] = {
      {"DO", "", true, "2 users: nine lists written to /bbs/mervo\n"},
      {"DO", "", false, ""},
      {"DO", "", true, "2 users: nine lists written to /bbs/mervo\nthe web page written to /www/top10.html\n",
       "[web]\npage = /www/top10.html\n"},
      {"DO", "", true,
       "2 users: nine lists written to /bbs/mervo\nthe web page written to /bbs/mervo/top10.html\n",
       "[web]\npage = mervo/top10.html\n"},
      {"DO", "", true,
       "2 users: nine lists written to /bbs/mervo\nthe web page written to /www/top10.html\n"
       "its JSON copy written to /www/top10.json\n",
       "[web]\npage = /www/top10.html\njson = /www/top10.json\n"},
      {"DO", "", false, "", "[web]\npage = /www/top10.html\n"},
      // A strict umask's page is kept as it is, and said.
      {"DO", "", true,
       "2 users: nine lists written to /bbs/mervo\nthe web page written to /www/top10.html\n"
       "its permission bits are 0600, which other users may not read: the web server's user must be able to "
       "read it\n",
       "[web]\npage = /www/top10.html\n", 0600},
      {"DO", "", true,
       "2 users: nine lists written to /bbs/mervo\nthe web page written to /www/top10.html\n"
       "its permission bits are 0640, which other users may not read: the web server's user must be able to "
       "read it\n",
       "[web]\npage = /www/top10.html\n", 0640},
      {"DO", "", true, "2 users: nine lists written to /bbs/mervo\nthe web page written to /www/top10.html\n",
       "[web]\npage = /www/top10.html\n", 0604},
      {"DO", "", true,
       "2 users: nine lists written to /bbs/mervo\nthe web page written to /www/top10.html\n"
       "its JSON copy written to /www/top10.json\n"
       "its permission bits are 0600, which other users may not read: the web server's user must be able to "
       "read it\n",
       "[web]\npage = /www/top10.html\njson = /www/top10.json\n", 0, 0600},
      // The metrics file comes last, and the node exporter must read it.
      {"DO", "", true,
       "2 users: nine lists written to /bbs/mervo\nthe web page written to /www/top10.html\n"
       "the metrics file written to /bbs/mervo/board.prom\n",
       "[metrics]\nfile = mervo/board.prom\n[web]\npage = /www/top10.html\n"},
      {"DO", "", true,
       "2 users: nine lists written to /bbs/mervo\nthe metrics file written to /www/mervo.prom\n"
       "its permission bits are 0640, which other users may not read: the node exporter's user must be able "
       "to read it\n",
       "[metrics]\nfile = /www/mervo.prom\n", 0, 0, 0640},
      {"DO", "", false, "", "[metrics]\nfile = /www/mervo.prom\n"},
      {"SETUP", std::string("\0D", 2), true, "setup.dat saved in /home\n"},
      {"SETUP", "\x1b", true, "setup.dat not changed\n"},
      {"SETTRS", std::string("\0D", 2), true,
       "the seven script settings files (topcall.dat to toppost.dat) saved in /home\n"},
      {"SETTRS", "\x1b", true, "the seven script settings files not changed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.terminal ? " on a terminal " : " ") + c.ini);
    BbsFixture home = bbs().startIn("/home").usersTor(std::string(2 * 624, '\0'));
    home.scriptSettingsFiles();
    if (!c.ini.empty()) home.mervoIni(c.ini);
    MemoryFileSystem fs = home.build();
    fs.addDirectory("/www");
    if (c.pageBits != 0) {
      fs.addFile("/www/top10.html", "old");
      fs.setPermissionBits("/www/top10.html", c.pageBits);
    }
    if (c.jsonBits != 0) {
      fs.addFile("/www/top10.json", "old");
      fs.setPermissionBits("/www/top10.json", c.jsonBits);
    }
    if (c.metricsBits != 0) {
      fs.addFile("/www/mervo.prom", "old");
      fs.setPermissionBits("/www/mervo.prom", c.metricsBits);
    }
    TextScreen screen;
    screen.queueKeys(c.keys);
    std::ostringstream out, err;
    ProgramIo io{fs, c.terminal, out, err, [] { return 0; }};
    io.surroundings.currentDirectory = [&fs] { return fs.currentDirectory(); };
    EXPECT_EQ(runProgram(c.command, screen, io), kExitSuccess) << err.str();
    EXPECT_EQ(io.doneWords, c.done);
    EXPECT_EQ(out.str() + err.str(), "");
  }
}

// The disk holds upper-case names while the program asks for lower-case ones. DosNameFileSystem
// finds them regardless of case, and the done words must show the name it found, not the one asked
// for.
TEST(Driver, SaysWhatWasDoneInTheSpellingOnTheDisk) {
  MemoryFileSystem disk =
      bbs().names(NameCase::upper).startIn("/home").usersTor(std::string(624, '\0')).build();
  for (const char* command : {"DO", "SETUP"}) {
    // Both commands share one disk, and DO leaves it in the Tornado directory. SETUP would not
    // find setup.dat there.
    disk.changeDirectory("/home");
    DosNameFileSystem fs(disk);
    TextScreen screen;
    screen.queueKeys("\x1b");
    std::ostringstream out, err;
    ProgramIo io{fs, true, out, err, [] { return 0; }};
    io.surroundings.currentDirectory = [&disk] { return disk.currentDirectory(); };
    EXPECT_EQ(runProgram(command, screen, io), kExitSuccess) << err.str();
    EXPECT_EQ(io.doneWords, std::string(command) == "DO" ? "1 user: nine lists written to /bbs/MERVO\n"
                                                         : "SETUP.DAT not changed\n");
  }
}

// The editor of the script settings files names the first and the last as
// they are spelt on the disk, as the setup editor names setup.dat.
TEST(Driver, SaysWhichScriptSettingsFilesWereSavedInTheSpellingOnTheDisk) {
  struct Case {
    NameCase names;
    std::string done;
  } cases[] = {
      {NameCase::lower, "the seven script settings files (topcall.dat to toppost.dat) saved in /home\n"},
      {NameCase::upper, "the seven script settings files (TOPCALL.DAT to TOPPOST.DAT) saved in /home\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(inNameCase("topcall.dat", c.names));
    BbsFixture home = bbs().names(c.names).startIn("/home").usersTor(std::string(624, '\0'));
    home.scriptSettingsFiles();
    MemoryFileSystem disk = home.build();
    DosNameFileSystem fs(disk);
    TextScreen screen;
    screen.queueKeys(std::string("\0D", 2));
    std::ostringstream out, err;
    ProgramIo io{fs, true, out, err, [] { return 0; }};
    io.surroundings.currentDirectory = [&disk] { return disk.currentDirectory(); };
    EXPECT_EQ(runProgram("SETTRS", screen, io), kExitSuccess) << err.str();
    EXPECT_EQ(io.doneWords, c.done);
  }
}

// With a history, a line for each period says where its seven lists went,
// by the first and the last, as they are spelt on the disk.
TEST(Driver, SaysWhereEachPeriodsListsWent) {
  struct Case {
    NameCase names;
    std::string done;
  } cases[] = {
      {NameCase::lower,
       "1 user: nine lists written to /bbs/mervo\n"
       "the day's lists written to /bbs/mervo as topcalld.lst to topulkbd.lst\n"
       "the month's lists written to /bbs/mervo as topcallm.lst to topulkbm.lst\n"
       "the quiet callers written to /bbs/mervo as topquiet.lst and unseen.lst\n"},
      {NameCase::upper,
       "1 user: nine lists written to /bbs/MERVO\n"
       "the day's lists written to /bbs/MERVO as TOPCALLD.LST to TOPULKBD.LST\n"
       "the month's lists written to /bbs/MERVO as TOPCALLM.LST to TOPULKBM.LST\n"
       "the quiet callers written to /bbs/MERVO as TOPQUIET.LST and UNSEEN.LST\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(inNameCase("mervo", c.names));
    MemoryFileSystem disk = bbs()
                                .names(c.names)
                                .startIn("/home")
                                .mervoIni("[history]\nperiods = month, day\n")
                                .usersTor(std::string(624, '\0'))
                                .build();
    ScratchFolder history;
    std::filesystem::create_directory(history.file(inNameCase("mervo", c.names)));
    const FixedCalendar calendar(0);
    DosNameFileSystem fs(disk);
    TextScreen screen;
    std::ostringstream out, err;
    ProgramIo io{fs, true, out, err, [] { return 0; }};
    io.surroundings.currentDirectory = [&disk] { return disk.currentDirectory(); };
    io.historyInputs = {&calendar, calendar.at(2026, 12, 24, 23, 55), history.path()};
    EXPECT_EQ(runProgram("DO", screen, io), kExitSuccess) << err.str();
    EXPECT_EQ(io.doneWords, c.done);
  }
}

// A path typed with a non-ASCII letter is the directory's own name when
// the terminal's locale is UTF-8: the next list run enters it, or names it
// as typed when it is not there. Elsewhere the typed byte is stored as it
// is, and the words show it as a byte.
TEST(Driver, APathTypedInSetupIsTheDirectoryTheNextListRunEnters) {
  // The literal is split before "do" because a hex escape takes in as many hex digits as follow:
  // "\xA4do" would read the d as part of the number.
  const std::string named = std::string("/srv/torn\xC3\xA4") + "do";
  // Enter opens the path field, the next Enter ends it and F10 saves. The letter comes as the
  // single byte 0x84, which the UTF-8 cases must turn into the two bytes C3 A4 used in `named`.
  const std::string typed = std::string("\r/srv/torn\x84") + "do\r" + std::string("\0D", 2);
  // `tree` is where the Tornado directory really lies, and `words` is a part of the failure text,
  // empty when the list run should succeed.
  struct Case {
    std::string name;
    PathEncoding encoding;
    std::string tree;
    int status;
    std::string done, words;
  } cases[] = {
      {"UTF-8", PathEncoding::Utf8, named, kExitSuccess,
       "1 user: nine lists written to " + named + "/mervo\n", ""},
      {"UTF-8, the directory not there", PathEncoding::Utf8, "/bbs", kExitTrapped, "",
       "the Tornado directory " + named + " does not exist"},
      {"bytes", PathEncoding::Bytes, named, kExitTrapped, "",
       "the Tornado directory /srv/torn\\x84do does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The setup starts out with /bbs whatever the tree is, so a later run that uses or names the
    // torn directory must have its path from the typed keys.
    MemoryFileSystem fs = bbs()
                              .startIn("/home")
                              .tornadoAt(c.tree)
                              .setupLine(1, "/bbs")
                              .usersTor(std::string(624, '\0'))
                              .build();
    std::ostringstream out, err;
    // Two ProgramIo objects on one file system stand for two starts of the program; setup.dat is
    // all that carries the path from one to the other. The encoding is set for the editor alone,
    // as the list run takes the stored bytes as they are.
    ProgramIo setup{fs, true, out, err, [] { return 0; }};
    setup.pathEncoding = c.encoding;
    TextScreen screen;
    screen.queueKeys(typed);
    // The second run means nothing if the path was not saved, so a failure stops the test here.
    ASSERT_EQ(runProgram("SETUP", screen, setup), kExitSuccess) << setup.trappedWords;
    fs.changeDirectory("/home");
    ProgramIo list{fs, true, out, err, [] { return 0; }};
    list.surroundings.currentDirectory = [&fs] { return fs.currentDirectory(); };
    TextScreen closing;
    EXPECT_EQ(runProgram("DO", closing, list), c.status) << list.trappedWords;
    EXPECT_EQ(list.doneWords, c.done);
    if (c.words.empty()) {
      EXPECT_EQ(list.trappedWords, "");
    } else {
      EXPECT_NE(list.trappedWords.find(c.words), std::string::npos) << list.trappedWords;
    }
  }
}

// A signal adds its number to 128, so SIGTERM, 15, gives 143. It also replaces the status 1 of a
// trapped failure: SIGINT, 2, gives 130. A status of 128 or more already tells a signal and is
// kept.
TEST(Driver, ExitStatusTellsASignalThatCameAtTheEnd) {
  struct Case {
    int status;
    int signal;
    int expected;
  } cases[] = {
      {kExitSuccess, 0, 0},
      {kExitSuccess, SIGTERM, 143},
      {kExitSuccess, SIGHUP, 129},
      {kExitTrapped, 0, 1},
      {kExitTrapped, SIGINT, 130},
      // The signal that ended the run is the one told, not a later one.
      {130, SIGTERM, 130},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + std::to_string(c.signal));
    EXPECT_EQ(exitStatusAfter(c.status, c.signal), c.expected);
  }
}

}  // namespace
}  // namespace mervo
