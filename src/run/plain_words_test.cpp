#include "run/plain_words.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "base/install_paths.h"
#include "files/file_errors.h"
#include "history/history_journal.h"
#include "testing/bbs_fixture.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/program_run.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

// The surroundings shared by the direct tests; mode and current directory vary from row to row.
// setupFileName stays "", accessOf stays unset and editorStaysOpen stays false, so a test that
// needs an owner, a mode or an open editor must set that itself. The mount point is a fixed string
// and is not worked out from the path, which is why even a failure on /home/bbs/setup.dat is
// described here as lying on the file system mounted at /srv.
WordsContext context(RunMode mode, const std::string& here) {
  WordsContext c;
  c.mode = mode;
  c.startDirectory = "/home/bbs";
  c.currentDirectory = here;
  c.userName = "bbs";
  c.mountPoint = "/srv";
  c.sampleDirectory = "/usr/share/mervo";
  return c;
}

TEST(PlainWords, NameTheFileInFullWithTheReasonAndTheWayOut) {
  struct Case {
    int number;
    int location;
    RunMode mode;
    std::string here;
    FailureFacts facts;
    std::string words;
  } cases[] = {
      {53,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.path = "setup.dat", .systemError = ENOENT, .role = PathRole::SettingsFile},
       "setup.dat not found in /home/bbs (No such file or directory): start mervo in the settings directory, "
       "the "
       "one that holds setup.dat (for example cd /srv/tornado), or copy the sample from /usr/share/mervo/ "
       "there "
       "and set it with mervo SETUP"},
      {53,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "users.tor", .systemError = ENOENT, .role = PathRole::UserFile},
       "users.tor not found in /srv/tornado (No such file or directory), the Tornado directory named on line "
       "1 of "
       "/home/bbs/setup.dat: correct that line with mervo SETUP, run in /home/bbs, or check that Tornado "
       "keeps its "
       "user file there"},
      {53,
       137,
       RunMode::SetupEditor,
       "/home/bbs",
       {.path = "setup.dat", .systemError = ENOENT, .role = PathRole::SettingsFile},
       "setup.dat not found in /home/bbs (No such file or directory): start mervo SETUP in the settings "
       "directory, "
       "the one that holds setup.dat, or first copy the sample from /usr/share/mervo/ there"},
      {53,
       137,
       RunMode::ScriptEditor,
       "/home/bbs",
       {.path = "topdlkb.dat", .systemError = ENOENT, .role = PathRole::ScriptSettingsFile},
       "topdlkb.dat not found in /home/bbs (No such file or directory): start mervo SETTRS in the settings "
       "directory, the one that holds the seven script settings files, or copy the missing one there (cp "
       "/usr/share/mervo/topdlkb.dat /home/bbs/topdlkb.dat)"},
      {53,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.path = "setup.dat", .systemError = EIO, .role = PathRole::SettingsFile},
       "/home/bbs/setup.dat could not be opened (Input/output error): check the disk and the system log "
       "(dmesg), "
       "then run mervo again"},
      {76,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.path = "../tornado", .systemError = ENOENT, .role = PathRole::TornadoDirectory},
       "the Tornado directory /home/bbs/../tornado does not exist (No such file or directory): line 1 of "
       "/home/bbs/setup.dat names it; correct it with mervo SETUP, run in /home/bbs"},
      {76,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.path = "", .systemError = ENOENT, .role = PathRole::TornadoDirectory},
       "line 1 of /home/bbs/setup.dat is empty, where it must name the Tornado directory: set it with mervo "
       "SETUP, "
       "run in /home/bbs"},
      {76,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/users.lst", .systemError = ENOENT, .role = PathRole::List},
       "/srv/tornado/mervo does not exist (No such file or directory), so users.lst cannot be written there: "
       "mervo never creates the list directory; create it (mkdir /srv/tornado/mervo)"},
      {75,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.path = "/srv/tornado", .systemError = EACCES, .role = PathRole::TornadoDirectory},
       "the Tornado directory /srv/tornado (line 1 of /home/bbs/setup.dat) may not be entered or listed by "
       "user bbs (Permission denied): mervo needs read and search (r and x) permission on it, and search (x) "
       "on the directories above it; run mervo as the user that owns the BBS's files"},
      {75,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "users.tor", .systemError = EACCES, .role = PathRole::UserFile},
       "/srv/tornado/users.tor cannot be read by user bbs (Permission denied): run mervo as the user that "
       "owns the BBS's files"},
      {75,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.path = "MERVO.INI", .systemError = EACCES, .role = PathRole::IniFile},
       "/home/bbs/MERVO.INI cannot be read by user bbs (Permission denied): run mervo as the user that owns "
       "the BBS's files"},
      {75,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/users.lst", .systemError = EACCES, .role = PathRole::List},
       "/srv/tornado/mervo is not writable by user bbs (Permission denied): the list files (users.lst) are "
       "replaced through new files made in that directory; run mervo as the user that owns the BBS's files"},
      {75,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/stat.lst", .systemError = EISDIR, .role = PathRole::List},
       "/srv/tornado/mervo/stat.lst is a directory, where mervo needs a file (Is a directory): move the "
       "directory "
       "away"},
      {75,
       137,
       RunMode::SetupEditor,
       "/home/bbs",
       {.path = "setup.dat", .systemError = EROFS, .role = PathRole::SettingsFile},
       "/home/bbs/setup.dat lies on the file system mounted at /srv, which is mounted read-only (Read-only "
       "file "
       "system): mount it read-write, or point mervo at a writable directory"},
      {75,
       137,
       RunMode::ScriptEditor,
       "/home/bbs",
       {.path = "topcall.dat", .systemError = EACCES, .role = PathRole::ScriptSettingsFile},
       "/home/bbs/topcall.dat cannot be read or replaced by user bbs (Permission denied): the editor saves "
       "through "
       "a new file beside it, so that user needs read and write access to the file and write access to "
       "/home/bbs"},
      {70,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "users.tor", .systemError = EBUSY, .role = PathRole::UserFile},
       "/srv/tornado/users.tor is held by another program (Device or resource busy): try again once that "
       "program "
       "is done with it"},
      {61,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/topcall.lst", .systemError = ENOSPC, .role = PathRole::List},
       "the file system mounted at /srv is full (No space left on device) while writing "
       "/srv/tornado/mervo/topcall.lst: free some space there (df -h /srv) and run mervo again; the old list "
       "files "
       "are unchanged"},
      {61,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/users.lst", .systemError = EFBIG, .role = PathRole::List},
       "/srv/tornado/mervo/users.lst grew past the largest file mervo may write (File too large), the file "
       "size limit (ulimit -f, or LimitFSIZE= of its service) or the largest file the file system mounted at "
       "/srv takes; the disk may well have room: raise the limit and run mervo again; the old list files are "
       "unchanged"},
      {61,
       137,
       RunMode::SetupEditor,
       "/home/bbs",
       {.path = "setup.dat", .systemError = EDQUOT, .role = PathRole::SettingsFile},
       "the disk quota of user bbs on the file system mounted at /srv is used up (Disk quota exceeded) while "
       "writing /home/bbs/setup.dat: free some space or raise the quota, then run mervo again; setup.dat is "
       "unchanged"},
      {67,
       137,
       RunMode::ScriptEditor,
       "/home/bbs",
       {.path = "toppost.dat", .systemError = ENOSPC, .role = PathRole::ScriptSettingsFile},
       "the file system mounted at /srv has no room for a new file (No space left on device) to create "
       "/home/bbs/toppost.dat: free some space or inodes there (df -i /srv); the seven script settings files "
       "are "
       "unchanged"},
      {67,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/users.lst", .systemError = EMFILE, .role = PathRole::List},
       "mervo has too many files open (Too many open files) to open /srv/tornado/mervo/users.lst: raise its "
       "limit (ulimit -n, or LimitNOFILE= of its service), then run mervo again"},
      {57,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "users.tor", .systemError = EIO, .role = PathRole::UserFile},
       "an input/output error on /srv/tornado/users.tor (Input/output error): the disk or device is failing; "
       "check "
       "it (dmesg, the system log) before running mervo again"},
      {64,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/users.lst", .systemError = ENAMETOOLONG, .role = PathRole::List},
       "/srv/tornado/mervo/users.lst: the name is too long (File name too long); use a shorter path for the "
       "Tornado "
       "directory (line 1 of /home/bbs/setup.dat)"},
      {62,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.path = "SETUP.DAT",
        .role = PathRole::SettingsFile,
        .kind = FailureKind::TooFewLines,
        .count = 19,
        .lines = 18},
       "SETUP.DAT has 18 lines, it needs 19: copy the sample over it (cp /usr/share/mervo/setup.dat "
       "/home/bbs/SETUP.DAT) and redo its settings with mervo SETUP"},
      {62,
       137,
       RunMode::ScriptEditor,
       "/home/bbs",
       {.path = "topdlf.dat",
        .role = PathRole::ScriptSettingsFile,
        .kind = FailureKind::TooFewLines,
        .count = 12,
        .lines = 1},
       "topdlf.dat has 1 line, it needs 12: copy the sample over it (cp /usr/share/mervo/topdlf.dat "
       "/home/bbs/topdlf.dat) and redo its settings with mervo SETTRS"},
      // Named as it was read, from where mervo was started.
      {62,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.path = "SETUP.DAT", .role = PathRole::SettingsFile, .kind = FailureKind::LinuxLineEnds, .count = 19},
       "SETUP.DAT ends its lines with LF only, as Linux editors write them, so mervo reads it as one long "
       "line and finds fewer than the 19 lines it needs: its lines must end with CR LF, as on DOS. Convert "
       "it with sed -i 's/$/\\r/' SETUP.DAT or save it in the text editor's DOS format."},
      {62,
       137,
       RunMode::ScriptEditor,
       "/home/bbs",
       {.path = "TOPDLF.DAT", .role = PathRole::ScriptSettingsFile},
       "TOPDLF.DAT in /home/bbs ends before all its lines: copy the sample over it (cp "
       "/usr/share/mervo/topdlf.dat /home/bbs/TOPDLF.DAT) and redo its settings with mervo SETTRS"},
      {6,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.path = "SETUP.DAT",
        .role = PathRole::SettingsFile,
        .kind = FailureKind::AccessLevelOutOfRange,
        .value = "1e10",
        .count = 3},
       "line 3 of SETUP.DAT holds the access level \"1e10\", beyond -2147483648 to 2147483647: correct it "
       "with mervo SETUP, run in /home/bbs"},
      {61,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "/www/top.html", .systemError = ENOSPC, .role = PathRole::Page},
       "The web page /www/top.html (page in mervo.ini) could not be written (the disk is full); the old "
       "page, "
       "if any, is as it was. The nine list files are written and current."},
      {75,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "top.html", .systemError = EACCES, .role = PathRole::Page},
       "The web page top.html (page in mervo.ini) could not be written (access was refused); the old page, "
       "if "
       "any, is as it was. The nine list files are written and current."},
      {70,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "/www/top.html", .systemError = EBUSY, .role = PathRole::Page},
       "The web page /www/top.html (page in mervo.ini) could not be written (another program holds it); the "
       "old "
       "page, if any, is as it was. The nine list files are written and current."},
      {57,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "/www/top.html", .systemError = EIO, .role = PathRole::Page},
       "The web page /www/top.html (page in mervo.ini) could not be written (an input/output error: check "
       "the disk); the old page, if any, is as it was. The nine list files are written and current."},
      {61,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "/www/top.json", .systemError = ENOSPC, .role = PathRole::JsonCopy},
       "The JSON copy /www/top.json (json in mervo.ini) could not be written (the disk is full); the old "
       "copy, if any, is as it was. The nine list files and the web page are written and current."},
      {75,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "top.json", .systemError = EACCES, .role = PathRole::JsonCopy},
       "The JSON copy top.json (json in mervo.ini) could not be written (access was refused); the old copy, "
       "if any, is as it was. The nine list files and the web page are written and current."},
      {76,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "/www/gone", .systemError = ENOENT, .role = PathRole::PageDirectory},
       "The web page's directory /www/gone (page in mervo.ini) does not exist (No such file or directory); "
       "create it or correct page. No list file was changed."},
      {76,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "data", .systemError = ENOENT, .role = PathRole::JsonDirectory},
       "The JSON copy's directory data (json in mervo.ini) does not exist (No such file or directory); "
       "create it or correct json. No list file was changed."},
      {61,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "/var/lib/node/mervo.prom", .systemError = ENOSPC, .role = PathRole::Metrics},
       "The metrics file /var/lib/node/mervo.prom ([metrics] file in mervo.ini) could not be written (the "
       "disk is full); the old file, if any, is as it was. The nine list files, and the web page if one is "
       "asked for, are written and current."},
      {75,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "/var/lib/node/mervo.prom", .systemError = EROFS, .role = PathRole::Metrics},
       "The metrics file /var/lib/node/mervo.prom ([metrics] file in mervo.ini) could not be written (its "
       "file system is mounted read-only); the old file, if any, is as it was. The nine list files, and the "
       "web page if one is asked for, are written and current."},
      {76,
       222,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "/var/lib/node", .systemError = ENOENT, .role = PathRole::MetricsDirectory},
       "The metrics file's directory /var/lib/node ([metrics] file in mervo.ini) does not exist (No such "
       "file or directory); create it or correct [metrics] file. No list file was changed."},
      {76,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo", .systemError = ENOENT, .role = PathRole::ListDirectory},
       "/srv/tornado/mervo does not exist (No such file or directory), so the list files cannot be written "
       "there: mervo never creates the list directory; create it (mkdir /srv/tornado/mervo)"},
      {6,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.role = PathRole::SettingsFile},
       "an access level on line 2 or 3 of /home/bbs/setup.dat is beyond -2147483648 to 2147483647: correct "
       "it with "
       "mervo SETUP, run in /home/bbs"},
      {7,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.role = PathRole::UserFile},
       "mervo ran out of memory for the tables of users.tor: free some memory, or raise the limit (ulimit "
       "-v), and "
       "run mervo again"},
      // The failures of a kind of their own, said from the facts their
      // thrower gave.
      {75,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.path = "setup.dat",
        .role = PathRole::SettingsFile,
        .kind = FailureKind::NotRegularFile,
        .shownPath = "/home/bbs/setup.dat",
        .value = "a FIFO (named pipe)"},
       "/home/bbs/setup.dat is a FIFO (named pipe), not a regular file; mervo reads and replaces only "
       "regular "
       "files: put a regular file under that name."},
      {14,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.path = "SETUP.DAT",
        .role = PathRole::SettingsFile,
        .kind = FailureKind::FileTooLarge,
        .shownPath = "/home/bbs/SETUP.DAT",
        .count = 64},
       "/home/bbs/SETUP.DAT is larger than 64 KiB, far more than any mervo settings file holds: copy the "
       "sample "
       "over it (cp /usr/share/mervo/setup.dat /home/bbs/SETUP.DAT) and redo its settings with mervo SETUP"},
      {14,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.path = "mervo.ini",
        .role = PathRole::IniFile,
        .kind = FailureKind::FileTooLarge,
        .shownPath = "/home/bbs/mervo.ini",
        .count = 64},
       "/home/bbs/mervo.ini is larger than 64 KiB, far more than its few lines of [web] and [history] "
       "settings "
       "ever need: write it anew (man mervo describes every setting), or remove it to run without them"},
      {70,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo",
        .systemError = EWOULDBLOCK,
        .kind = FailureKind::DirectoryBusy,
        .shownPath = "/srv/tornado/mervo",
        .seconds = 1},
       "another mervo run is still working in /srv/tornado/mervo after a wait of 1 second; nothing was "
       "changed: let it finish, then try again."},
      {75,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/users.lst",
        .role = PathRole::List,
        .kind = FailureKind::UntrustedLink,
        .shownPath = "/srv/tornado/mervo/users.lst",
        .owner = "nobody",
        .user = "bbs"},
       "/srv/tornado/mervo/users.lst is a symbolic link owned by user nobody, who is neither user bbs (who "
       "runs "
       "mervo) nor root; mervo writes through a link only when the user that runs it or root made it, so "
       "nothing was written: where user nobody owns the BBS's files, run mervo as that user; where the link "
       "is "
       "meant for bbs, make it again as bbs; else remove it (rm /srv/tornado/mervo/users.lst)."},
      {75,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo",
        .role = PathRole::ListDirectory,
        .kind = FailureKind::UntrustedLink,
        .shownPath = "/srv/tornado/mervo",
        .owner = "bbs",
        .user = "root"},
       "/srv/tornado/mervo is a symbolic link owned by user bbs, who is not root (who runs mervo); mervo "
       "writes "
       "through a link only when the user that runs it or root made it, so nothing was written: where user "
       "bbs "
       "owns the BBS's files, run mervo as that user; else remove it (rm /srv/tornado/mervo)."},
      {75,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/users.lst",
        .role = PathRole::Link,
        .kind = FailureKind::DanglingLink,
        .shownPath = "/srv/tornado/mervo/users.lst",
        .otherPath = "/srv/tornado/mervo/../gone.lst"},
       "/srv/tornado/mervo/users.lst is a symbolic link to /srv/tornado/mervo/../gone.lst, which does not "
       "exist; mervo creates no file through a link, so nothing was written: point the link at the file it "
       "is "
       "meant for (ln -sfn FILE /srv/tornado/mervo/users.lst), or remove it (rm "
       "/srv/tornado/mervo/users.lst) "
       "and mervo writes a plain file there."},
      {75,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "/srv/tornado/mervo/topcall.lst",
        .role = PathRole::List,
        .kind = FailureKind::TwoSpellings,
        .value = "topcall.lst",
        .spellings = {"/srv/tornado/mervo/TOPCALL.LST", "/srv/tornado/mervo/topcall.lst"}},
       "There are 2 files named topcall.lst in different case: \"/srv/tornado/mervo/TOPCALL.LST\" and "
       "\"/srv/tornado/mervo/topcall.lst\". DOS, and so the BBS, sees only one of them and mervo cannot tell "
       "which, so it changed nothing. Keep the one the BBS uses and remove or rename the other."},
      {75,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.path = "mervo.ini",
        .kind = FailureKind::TwoSpellings,
        .value = "mervo.ini",
        .spellings = {"MERVO.INI", "Mervo.ini", "mervo.ini"}},
       "There are 3 files named mervo.ini in different case: \"MERVO.INI\", \"Mervo.ini\" and \"mervo.ini\". "
       "DOS, and so the BBS, sees only one of them and mervo cannot tell which, so it changed nothing. Keep "
       "the "
       "one the BBS uses and remove or rename the others."},
      {75,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "/srv/tornado/MERVO/HISTORY.DB",
        .role = PathRole::History,
        .kind = FailureKind::EmptySpellingOfHistory,
        .otherPath = "/srv/tornado/MERVO/history.db"},
       "/srv/tornado/MERVO/HISTORY.DB is an empty file beside the history /srv/tornado/MERVO/history.db, "
       "which "
       "DOS takes for the same name: the sqlite3 shell makes an empty file when it opens a name that is not "
       "there. Nothing was changed: remove the empty one (rm /srv/tornado/MERVO/HISTORY.DB) and open the "
       "history under the name it has on the disk (sqlite3 -readonly /srv/tornado/MERVO/history.db)."},
      // Line 1 of setup.dat as it was read, and the file by its name there.
      {76,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.path = "C:\\TORNADO",
        .role = PathRole::TornadoDirectory,
        .kind = FailureKind::DosTornadoPath,
        .value = "SETUP.DAT"},
       "Line 1 of SETUP.DAT holds \"C:\\TORNADO\", a DOS path. It must name the Tornado directory as Linux "
       "sees it, such as /srv/tornado (the directory that holds users.tor); change it with mervo SETUP."},
      {70,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "users.tor",
        .role = PathRole::UserFile,
        .kind = FailureKind::UserFileUnstable,
        .shownPath = "/srv/tornado/users.tor",
        .count = 5},
       "/srv/tornado/users.tor changed while mervo read it, in each of 5 runs over it (the BBS is writing "
       "it); "
       "the old list files are unchanged: run mervo again when the BBS is quieter."},
      {70,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "users.tor",
        .role = PathRole::UserFile,
        .kind = FailureKind::UserFileUnstable,
        .shownPath = "/srv/tornado/users.tor",
        .count = 3,
        .listsWritten = true},
       "/srv/tornado/users.tor changed while mervo read it, in each of 3 runs over it (the BBS is writing "
       "it); "
       "the list files describe it as it was just before its last change: run mervo again when the BBS is "
       "quieter."},
      // mervo.ini's faults name it as the thrower read it.
      {5,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.path = "mervo.ini",
        .detail = "is not one the C library's iconv knows",
        .kind = FailureKind::CodePageRefused,
        .value = "klingon"},
       "codepage klingon in mervo.ini is not one the C library's iconv knows; give a DOS code page such as "
       "437, "
       "850, 852 or 866."},
      {5,
       222,
       RunMode::ListRun,
       "/home/bbs",
       {.path = "MERVO.INI",
        .detail = "holds a tab in the value of page; it must be plain text",
        .kind = FailureKind::IniLine,
        .count = 4},
       "MERVO.INI line 4: holds a tab in the value of page; it must be plain text."},
      {75,
       222,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/users.lst",
        .role = PathRole::Page,
        .kind = FailureKind::OwnProgramFile,
        .otherPath = "/srv/tornado/mervo/users.lst",
        .value = "mervo/users.lst",
        .setting = "page"},
       "mervo/users.lst (page in mervo.ini) is /srv/tornado/mervo/users.lst, the mervo/users.lst that mervo "
       "itself reads or writes; nothing was written: give page in mervo.ini a file of its own."},
      {75,
       222,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "../setup.dat",
        .role = PathRole::Metrics,
        .kind = FailureKind::OwnProgramFile,
        .otherPath = "/home/bbs/setup.dat",
        .value = "setup.dat",
        .setting = "[metrics] file"},
       "../setup.dat ([metrics] file in mervo.ini) is /home/bbs/setup.dat, the setup.dat that mervo itself "
       "reads or writes; nothing was written: give [metrics] file in mervo.ini a file of its own."},
      {75,
       222,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "../www/./top.html",
        .role = PathRole::JsonCopy,
        .kind = FailureKind::JsonIsPage,
        .otherPath = "/srv/www/top.html",
        .value = "/srv/www/top.html"},
       "../www/./top.html (json in mervo.ini) is /srv/www/top.html, the web page (page in mervo.ini, "
       "/srv/www/top.html) itself; nothing was written: give json in mervo.ini a file of its own."},
      // The history is named whole, from the Tornado directory.
      {75,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/history.db", .role = PathRole::History, .kind = FailureKind::HistoryNoDatabase},
       "/srv/tornado/mervo/history.db is not a MERVO history: it is no SQLite database. To keep it, move it "
       "aside (for example: mv /srv/tornado/mervo/history.db /srv/tornado/mervo/history.db.old) and the next "
       "run starts a new history. No list was changed."},
      {75,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/history.db", .role = PathRole::History, .kind = FailureKind::HistoryOfAnotherProgram},
       "/srv/tornado/mervo/history.db is not a MERVO history: it is another program's SQLite database. To "
       "keep it, move it aside (for example: mv /srv/tornado/mervo/history.db "
       "/srv/tornado/mervo/history.db.old) and the next run starts a new history. No list was changed."},
      {75,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "MERVO/HISTORY.DB", .role = PathRole::History, .kind = FailureKind::HistoryNewerSchema},
       "/srv/tornado/MERVO/HISTORY.DB was written by a newer MERVO, whose history this one cannot read. Run "
       "that one, or move it aside (for example: mv /srv/tornado/MERVO/HISTORY.DB "
       "/srv/tornado/MERVO/HISTORY.DB.old) and the next run starts a new history. No list was changed."},
      {70,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/history.db", .role = PathRole::History, .kind = FailureKind::HistoryUnreadable},
       "/srv/tornado/mervo/history.db cannot be opened by user bbs, so no run can be added to it; its "
       "directory /srv/tornado/mervo must be writable too: run mervo as the user that owns the BBS's files. "
       "No "
       "list was changed."},
      {70,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/history.db",
        .role = PathRole::History,
        .kind = FailureKind::HistoryHeld,
        .seconds = 2.5,
        .said = "database is locked"},
       "/srv/tornado/mervo/history.db could not be read: another program (for example a sqlite3 shell) kept "
       "it "
       "open with a transaction for the whole wait of 2.5 seconds, which MERVO_LOCK_WAIT sets (SQLite: "
       "database is locked): end that transaction or quit that program, then run mervo again. No list was "
       "changed."},
      {70,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/history.db",
        .role = PathRole::History,
        .kind = FailureKind::HistoryHeld,
        .seconds = 30,
        .listsWritten = true},
       "The lists are written and current, but this run could not be added to /srv/tornado/mervo/history.db: "
       "another program (for example a sqlite3 shell) kept it open with a transaction for the whole wait of "
       "30 "
       "seconds, which MERVO_LOCK_WAIT sets: end that transaction or quit that program. The history keeps "
       "its "
       "last good state; the next good run records again."},
      {75,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/history.db",
        .role = PathRole::History,
        .kind = FailureKind::HistoryNotAsWritten,
        .said = "no such table: run"},
       "/srv/tornado/mervo/history.db is not as MERVO wrote it: a table or column it needs is missing or "
       "changed (SQLite: no such table: run). To keep it, move it aside (for example: mv "
       "/srv/tornado/mervo/history.db /srv/tornado/mervo/history.db.old) and the next run starts a new "
       "history. No list was changed."},
      {75,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/history.db",
        .role = PathRole::History,
        .kind = FailureKind::HistoryNotAsWritten,
        .listsWritten = true,
        .said = "UNIQUE constraint failed"},
       "The lists are written and current, but this run could not be added to /srv/tornado/mervo/history.db: "
       "it is not as MERVO wrote it, a table or column it needs is missing or changed (SQLite: UNIQUE "
       "constraint failed). To keep it, move it aside (for example: mv /srv/tornado/mervo/history.db "
       "/srv/tornado/mervo/history.db.old) and the next run starts a new history."},
      {57,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/history.db",
        .systemError = EIO,
        .role = PathRole::History,
        .kind = FailureKind::HistoryDiskError,
        .said = "disk I/O error"},
       "/srv/tornado/mervo/history.db could not be read: the disk reported an error (SQLite: disk I/O "
       "error). "
       "No list was changed."},
      {75,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/history.db",
        .role = PathRole::History,
        .kind = FailureKind::HistoryDamaged,
        .listsWritten = true},
       "The lists are written and current, but this run could not be added to /srv/tornado/mervo/history.db: "
       "the file is damaged. The history keeps its last good state; the next good run records again."},
      {70,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/history.db",
        .role = PathRole::History,
        .kind = FailureKind::HistoryNotWritable,
        .listsWritten = true,
        .said = "attempt to write a readonly database"},
       "The lists are written and current, but this run could not be added to /srv/tornado/mervo/history.db: "
       "it cannot be written (SQLite: attempt to write a readonly database). The history keeps its last good "
       "state; the next good run records again."},
      {7,
       333,
       RunMode::ListRun,
       "/srv/tornado",
       {.path = "mervo/history.db",
        .role = PathRole::History,
        .kind = FailureKind::HistoryOutOfMemory,
        .said = "out of memory"},
       "/srv/tornado/mervo/history.db could not be read: mervo ran out of memory (SQLite: out of memory). No "
       "list was changed."},
      {9,
       137,
       RunMode::ListRun,
       "/srv/tornado",
       {},
       "an internal check of mervo failed (error 9 at 137): this is a fault in mervo, not in your files; "
       "please "
       "report it with this message and the command you ran"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " at " + std::to_string(c.location) + ": " + c.facts.path);
    EXPECT_EQ(plainWords(c.number, c.location, c.facts, context(c.mode, c.here)), c.words + "\n");
  }
}

// The board of user bbs: what the system tells of its paths.
PathAccess owned(const std::string& owner, std::uint32_t bits, bool read = true, bool write = true,
                 bool search = true) {
  // The three access answers are not worked out from `bits`; the caller states them and must keep
  // them in step with the mode it means. They differ on purpose for /srv/locked/mervo: mode 755
  // lets its owner write, yet mayWrite is false. That combination leads to the advice about an
  // attribute or an access list instead of a chmod that would change nothing.
  return {
      .exists = true, .owner = owner, .bits = bits, .mayRead = read, .mayWrite = write, .maySearch = search};
}

// Advice never gives the BBS's files to another user, never opens them to
// all, never asks for a directory outside the tree, and says what is
// really wrong: the permission that is missing, the link that loops or
// leads to nothing, the limit that was reached.
TEST(PlainWords, AdviceKeepsTheBoardWorkingAndNamesWhatIsReallyWrong) {
  const std::map<std::string, PathAccess> board = {
      {"/srv/tornado", owned("bbs", 0755)},
      {"/srv/tornado/mervo", owned("bbs", 0555, true, false)},
      {"/srv/locked/mervo", owned("bbs", 0755, true, false)},
      {"/home/bbs/mervo.ini", owned("bbs", 0600, false, false)},
      {"/home/bbs/setup.dat", owned("bbs", 0644, true, false)},
      {"/srv/listless", owned("bbs", 0711, false, false)},
      {"/srv/shut", owned("bbs", 0644, true, false, false)},
      {"/srv/tornado/mervo/topcall.lst", {.exists = false, .loopingLink = "/srv/tornado/mervo/topcall.lst"}},
      {"/srv/tornado/mervo/stat.lst", {.exists = false, .loopingLink = "/srv/tornado/mervo"}},
      {"/srv/gone/mervo", {.exists = false, .danglingLink = "/srv/gone/mervo", .danglingTarget = "/nowhere"}},
      {"/srv/gone/mervo/users.lst",
       {.exists = false, .danglingLink = "/srv/gone/mervo", .danglingTarget = "/nowhere"}},
      {"/srv/gone", owned("bbs", 0755)},
      {"/home/bbs", owned("bbs", 0311, false)},
      {"/srv/tornado/mervo/history.db", owned("bbs", 0444, true, false)},
      {"/srv/unlisted", owned("bbs", 0311, false)},
      {"/srv/rooted/mervo", owned("root", 0755, true, false)},
      {"/srv/hidden/MERVO", owned("bbs", 0333, false)},
      {"/srv/tornado/mervo/history.db-journal", owned("bbs", 0644)},
      {"/srv/tornado/MERVO/HISTORY.DB-journal", owned("nobody", 0644)},
  };
  // A link to the history planted by another user, in the file system's
  // words, which name it whole already.
  FailureFacts plantedLink =
      untrustedLinkError("mervo/history.db", "/srv/tornado/mervo/history.db", "nobody", "bbs").facts();
  plantedLink.role = PathRole::History;
  struct Case {
    const char* what;
    std::string user;
    RunMode mode;
    int number;
    std::string here;
    FailureFacts facts;
    std::vector<std::string> said, notSaid;
  } cases[] = {
      {"another user's list directory",
       "nobody",
       RunMode::ListRun,
       75,
       "/srv/tornado",
       {.path = "mervo/users.lst", .systemError = EACCES, .role = PathRole::List},
       {"/srv/tornado/mervo is not writable by user nobody (Permission denied); its owner is user bbs, its "
        "mode 555 (r-xr-xr-x): the list files (users.lst) are replaced through new files made in that "
        "directory; run mervo as user bbs, who owns it (sudo -u bbs mervo DO)"},
       {"chown", "chmod"}},
      // Not the w bit: without r the lists' names cannot be seen.
      {"a list directory that may not be listed",
       "nobody",
       RunMode::ListRun,
       75,
       "/srv/hidden",
       {.path = "MERVO/users.lst", .systemError = EACCES, .role = PathRole::List},
       {"/srv/hidden/MERVO cannot be listed by user nobody (Permission denied); its owner is user bbs, its "
        "mode 333 (-wx-wx-wx)",
        "needs read (r) permission; run mervo as user bbs, who owns it (sudo -u bbs mervo DO)"},
       {"not writable", "chmod"}},
      // Left by a run as root: running as root again would only leave more.
      {"root's list directory",
       "bbs",
       RunMode::ListRun,
       75,
       "/srv/rooted",
       {.path = "mervo/users.lst", .systemError = EACCES, .role = PathRole::List},
       {"its owner is user root", "run mervo as the user that owns the BBS's files, not as root",
        "chown USER: on it"},
       {"sudo", "as user root"}},
      {"the runner's own read-only list directory",
       "bbs",
       RunMode::ListRun,
       75,
       "/srv/tornado",
       {.path = "mervo/users.lst", .systemError = EACCES, .role = PathRole::List},
       {"; chmod u+w /srv/tornado/mervo"},
       {"chown", "sudo"}},
      {"the runner's own writable list directory, refused all the same",
       "bbs",
       RunMode::ListRun,
       75,
       "/srv/locked",
       {.path = "mervo/users.lst", .systemError = EPERM, .role = PathRole::List},
       {"its mode 755 (rwxr-xr-x)", "an attribute or an access list refuses (lsattr -d /srv/locked/mervo"},
       {"chmod", "chown"}},
      {"a settings file's name too long",
       "bbs",
       RunMode::SetupEditor,
       64,
       "/home/bbs",
       {.path = "setup.dat", .systemError = ENAMETOOLONG, .role = PathRole::SettingsFile},
       {"/home/bbs/setup.dat: the name is too long (File name too long); start mervo in a directory with a "
        "shorter path"},
       {"Tornado directory"}},
      {"a damaged medium",
       "bbs",
       RunMode::ListRun,
       72,
       "/srv/tornado",
       {.path = "users.tor", .systemError = EIO, .role = PathRole::UserFile},
       {"the medium that holds /srv/tornado/users.tor is damaged", "only once it is unmounted (fsck)"},
       {"(dmesg, fsck)"}},
      // Moving the board's history aside is no way out of a run as the
      // wrong user: it would start the board's history anew.
      {"another user's history",
       "nobody",
       RunMode::ListRun,
       70,
       "/srv/tornado",
       {.path = "mervo/history.db", .role = PathRole::History, .kind = FailureKind::HistoryReadOnly},
       {"/srv/tornado/mervo/history.db can only be read by user nobody, so no run can be added to it; its "
        "owner is user bbs, its mode 444 (r--r--r--): run mervo as user bbs, who owns it (sudo -u bbs mervo "
        "DO). No list was changed."},
       {"mv ", "chmod", "held by another program"}},
      {"the runner's own read-only history",
       "bbs",
       RunMode::ListRun,
       70,
       "/srv/tornado",
       {.path = "mervo/history.db", .role = PathRole::History, .kind = FailureKind::HistoryReadOnly},
       {": chmod u+rw /srv/tornado/mervo/history.db. No list was changed."},
       {"mv "}},
      {"another user's mervo.ini",
       "nobody",
       RunMode::ListRun,
       75,
       "/home/bbs",
       {.path = "mervo.ini", .systemError = EACCES, .role = PathRole::IniFile},
       {"/home/bbs/mervo.ini cannot be read by user nobody (Permission denied); its owner is user bbs, its "
        "mode 600 (rw-------): run mervo as user bbs, who owns it (sudo -u bbs mervo DO)"},
       {"Tornado directory", "chown", "chmod"}},
      {"the runner's own unreadable mervo.ini",
       "bbs",
       RunMode::ListRun,
       75,
       "/home/bbs",
       {.path = "mervo.ini", .systemError = EACCES, .role = PathRole::IniFile},
       {"mervo.ini cannot be read by user bbs", ": chmod u+r /home/bbs/mervo.ini"},
       {"Tornado directory", "chown"}},
      {"a Tornado directory without r",
       "nobody",
       RunMode::ListRun,
       75,
       "/home/bbs",
       {.path = "/srv/listless", .systemError = EACCES, .role = PathRole::TornadoDirectory},
       {"the Tornado directory /srv/listless (line 1 of /home/bbs/setup.dat) cannot be listed by user nobody",
        "mode 711 (rwx--x--x)", "needs read (r) permission", "run mervo as user bbs"},
       {"search (x)", "chown"}},
      {"a Tornado directory without x",
       "bbs",
       RunMode::ListRun,
       75,
       "/home/bbs",
       {.path = "/srv/shut", .systemError = EACCES, .role = PathRole::TornadoDirectory},
       {"may not be entered by user bbs", "needs search (x) permission on it; chmod u+x /srv/shut"},
       {"read (r)", "chown"}},
      {"a Tornado directory under one that refuses",
       "nobody",
       RunMode::ListRun,
       75,
       "/home/bbs",
       {.path = "/srv/hidden/tornado", .systemError = EACCES, .role = PathRole::TornadoDirectory},
       {"may not be reached by user nobody", "a directory above it refuses that user search (x)"},
       {"chown"}},
      {"a full disk under the history, once the lists are written",
       "bbs",
       RunMode::ListRun,
       61,
       "/srv/tornado",
       {.path = "mervo/history.db",
        .systemError = ENOSPC,
        .role = PathRole::History,
        .kind = FailureKind::HistoryDiskFull,
        .listsWritten = true,
        .said = "database or disk is full"},
       {"the file system mounted at /srv is full (No space left on device) while writing "
        "/srv/tornado/mervo/history.db and its journal: free some space there (df -h /srv) and run mervo "
        "again. The lists are written and current; the history keeps its last good state, and the next good "
        "run records again. (SQLite: database or disk is full)"},
       {"the old list files are unchanged"}},
      {"the quota used up under the history",
       "bbs",
       RunMode::ListRun,
       61,
       "/srv/tornado",
       {.path = "mervo/history.db",
        .systemError = EDQUOT,
        .role = PathRole::History,
        .kind = FailureKind::HistoryDiskFull},
       {"the disk quota of user bbs on the file system mounted at /srv is used up (Disk quota exceeded) "
        "while "
        "writing /srv/tornado/mervo/history.db and its journal: free some space there or raise the quota and "
        "run mervo again. No list was changed."},
       {"the old list files are unchanged"}},
      {"the history past the file size limit",
       "bbs",
       RunMode::ListRun,
       61,
       "/srv/tornado",
       {.path = "mervo/history.db",
        .systemError = EFBIG,
        .role = PathRole::History,
        .kind = FailureKind::HistoryDiskFull},
       {"/srv/tornado/mervo/history.db grew past the largest file mervo may write (File too large), the file "
        "size limit (ulimit -f, or LimitFSIZE= of its service): raise it and run mervo again. No list was "
        "changed."},
       {"is full"}},
      {"another board's journal beside the history",
       "bbs",
       RunMode::ListRun,
       75,
       "/srv/tornado",
       {.path = "mervo/history.db-journal",
        .role = PathRole::HistoryJournal,
        .kind = FailureKind::JournalOfAnotherDatabase},
       {"/srv/tornado/mervo/history.db-journal is a journal that SQLite left from a write that did not "
        "finish; "
        "its owner is user bbs, its mode 644 (rw-r--r--); it was left by a write to another database: the "
        "first page it saved is not this history's. SQLite would copy it into /srv/tornado/mervo/history.db "
        "as "
        "soon as it opened that file, so mervo opened nothing and changed nothing: move it aside (mv "
        "/srv/tornado/mervo/history.db-journal /srv/tornado/mervo/history.db-journal.old) and run mervo "
        "again, "
        "which goes on with the history as it is"},
       {"sudo", "chmod"}},
      {"another user's journal beside the history",
       "bbs",
       RunMode::ListRun,
       75,
       "/srv/tornado",
       {.path = "MERVO/HISTORY.DB-journal",
        .role = PathRole::HistoryJournal,
        .kind = FailureKind::JournalOfAnotherUser},
       {"/srv/tornado/MERVO/HISTORY.DB-journal is a journal of a write to the history by user nobody, who "
        "does "
        "not own the history.",
        "SQLite would copy it into /srv/tornado/MERVO/HISTORY.DB as soon as it opened that file",
        "run it once more as that user (sudo -u nobody mervo DO)",
        "(mv /srv/tornado/MERVO/HISTORY.DB-journal /srv/tornado/MERVO/HISTORY.DB-journal.old)"},
       {"chmod", "chown"}},
      {"a link to the history that another user made",
       "bbs",
       RunMode::ListRun,
       75,
       "/srv/tornado",
       plantedLink,
       {"/srv/tornado/mervo/history.db is a symbolic link owned by user nobody",
        "else remove it (rm /srv/tornado/mervo/history.db)."},
       {"/srv/tornado//srv", "tornado/mervo/history.db/"}},
      {"a list file that is a looping link",
       "bbs",
       RunMode::ListRun,
       76,
       "/srv/tornado",
       {.path = "mervo/topcall.lst", .systemError = ELOOP, .role = PathRole::List},
       {"/srv/tornado/mervo/topcall.lst is a symbolic link that leads in a loop (Too many levels of symbolic "
        "links): point it at the file or directory it is meant for"},
       {"mkdir", "does not exist", "the directory /srv/tornado/mervo cannot be reached"}},
      {"a list directory that is a looping link",
       "bbs",
       RunMode::ListRun,
       76,
       "/srv/tornado",
       {.path = "mervo/stat.lst", .systemError = ELOOP, .role = PathRole::List},
       {"/srv/tornado/mervo is a symbolic link that leads in a loop (Too many levels of symbolic links), so "
        "/srv/tornado/mervo/stat.lst cannot be reached"},
       {"mkdir"}},
      {"a list directory that is a dangling link",
       "bbs",
       RunMode::ListRun,
       76,
       "/srv/gone",
       {.path = "mervo/users.lst", .systemError = ENOENT, .role = PathRole::List},
       {"/srv/gone/mervo is a symbolic link to /nowhere, which does not exist"},
       {"mkdir"}},
      {"a list directory missing, run as root",
       "root",
       RunMode::ListRun,
       76,
       "/srv/tornado",
       {.path = "mervo", .systemError = ENOENT, .role = PathRole::ListDirectory},
       {"create it as user bbs, who owns /srv/tornado (sudo -u bbs mkdir /srv/tornado/mervo)"},
       {"writable by user root"}},
      {"a file in place of the list directory",
       "bbs",
       RunMode::ListRun,
       76,
       "/srv/tornado",
       {.path = "mervo/users.lst", .systemError = ENOTDIR, .role = PathRole::List},
       {"/srv/tornado/mervo is not a directory (Not a directory), so users.lst cannot be written there: move "
        "that file aside and create the list directory in its place (mkdir /srv/tornado/mervo)"},
       {"cannot be reached"}},
      {"the process's open files, users.tor",
       "bbs",
       RunMode::ListRun,
       53,
       "/srv/tornado",
       {.path = "users.tor", .systemError = EMFILE, .role = PathRole::UserFile},
       {"mervo has too many files open (Too many open files) to open /srv/tornado/users.tor: raise its limit "
        "(ulimit -n"},
       {"check the disk", "not found"}},
      {"the system's open files",
       "bbs",
       RunMode::ListRun,
       67,
       "/srv/tornado",
       {.path = "mervo/users.lst", .systemError = ENFILE, .role = PathRole::List},
       {"the system has too many files open (Too many open files in system)", "sysctl fs.file-max"},
       {"ulimit -n"}},
      {"open files at the page's directory",
       "bbs",
       RunMode::ListRun,
       76,
       "/srv/tornado",
       {.path = "/www", .systemError = EMFILE, .role = PathRole::PageDirectory},
       {"The web page's directory /www (page in mervo.ini) could not be looked at (Too many open files)",
        "ulimit -n", "No list file was changed."},
       {"does not exist", "create it"}},
      {"the page past the file size limit",
       "bbs",
       RunMode::ListRun,
       61,
       "/srv/tornado",
       {.path = "/www/top.html", .systemError = EFBIG, .role = PathRole::Page},
       {"could not be written (it grew past the file size limit, ulimit -f, or the largest file its file "
        "system takes)"},
       {"disk is full"}},
      {"a settings directory the editor cannot hold",
       "nobody",
       RunMode::SetupEditor,
       75,
       "/home/bbs",
       {.path = ".", .systemError = EACCES, .role = PathRole::SettingsDirectory},
       {"the settings directory /home/bbs cannot be used by user nobody (Permission denied); its owner is "
        "user bbs, its mode 311 (-wx--x--x)",
        "needs read, write and search (rwx) permission on it; run mervo as user bbs, who owns it (sudo -u "
        "bbs "
        "mervo SETUP)"},
       {"the editor saves through a new file beside it", "chown"}},
      {"the page's name taken by a directory",
       "bbs",
       RunMode::ListRun,
       75,
       "/srv/tornado",
       {.path = "/www/top.html", .systemError = EISDIR, .role = PathRole::Page},
       {"could not be written (a directory has its name)", "The nine list files are written and current."},
       {"access was refused"}},
      {"a looping link to the page",
       "bbs",
       RunMode::ListRun,
       76,
       "/srv/tornado",
       {.path = "/www/top.html", .systemError = ELOOP, .role = PathRole::Page},
       {"could not be written (a symbolic link on its way leads in a loop)"},
       {"its directory is missing"}},
      {"a looping link to the page's directory",
       "bbs",
       RunMode::ListRun,
       76,
       "/srv/tornado",
       {.path = "/www", .systemError = ELOOP, .role = PathRole::PageDirectory},
       {"The web page's directory /www (page in mervo.ini) cannot be reached (Too many levels of symbolic "
        "links): a symbolic link on its way leads in a loop"},
       {"does not exist"}},
      // SETUP.DAT may well be there: only a listing would tell.
      {"setup.dat in a settings directory without r",
       "nobody",
       RunMode::ListRun,
       53,
       "/srv/unlisted",
       {.path = "setup.dat", .systemError = ENOENT, .role = PathRole::SettingsFile},
       {"setup.dat not found: /srv/unlisted cannot be listed by user nobody; its owner is user bbs, its mode "
        "311 (-wx--x--x)",
        "needs read (r) permission; run mervo as user bbs, who owns it (sudo -u bbs mervo DO)"},
       {"start mervo in the settings directory", "copy the sample", "No such file"}},
      {"a script settings file in the runner's own directory without r",
       "bbs",
       RunMode::ScriptEditor,
       53,
       "/srv/unlisted",
       {.path = "topcall.dat", .systemError = ENOENT, .role = PathRole::ScriptSettingsFile},
       {"topcall.dat not found: /srv/unlisted cannot be listed by user bbs", "; chmod u+r /srv/unlisted"},
       {"copy the missing one", "sudo"}},
      {"another user's setup.dat in the editor",
       "nobody",
       RunMode::SetupEditor,
       75,
       "/home/bbs",
       {.path = "setup.dat", .systemError = EACCES, .role = PathRole::SettingsFile},
       {"/home/bbs/setup.dat cannot be read or replaced by user nobody", "its owner is user bbs",
        "run mervo as user bbs, who owns it (sudo -u bbs mervo SETUP)"},
       {"chown", "chmod"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WordsContext words = context(c.mode, c.here);
    words.userName = c.user;
    words.accessOf = [&board](const std::string& path) {
      const auto found = board.find(path);
      return found == board.end() ? PathAccess{} : found->second;
    };
    const std::string said = plainWords(c.number, 333, c.facts, words);
    for (const std::string& piece : c.said) EXPECT_NE(said.find(piece), std::string::npos) << said;
    for (const std::string& piece : c.notSaid)
      EXPECT_EQ(said.find(piece), std::string::npos) << piece << ": " << said;
  }
}

// Below an editor that stayed open the SysOp tries again with F10; once the
// run has ended, by starting mervo again.
TEST(PlainWords, AnOpenEditorIsTriedAgainWithF10) {
  // No mode and no location here: the loop runs every row as the setup editor at 137, so that the
  // open editor is the one thing that changes between the two calls. Each row stands for a
  // different sentence that ends in a request to try again.
  struct Case {
    int number;
    FailureFacts facts;
    // The tail of the advice with the word before it, because the sentences join it differently.
    // Where the closed editor says "then run mervo again" the open one says "then press F10
    // again", and "before running mervo again" turns into "before pressing F10 again".
    std::string way;
  } cases[] = {
      {61,
       {.path = "setup.dat", .systemError = ENOSPC, .role = PathRole::SettingsFile},
       "and press F10 again"},
      {61,
       {.path = "setup.dat", .systemError = EDQUOT, .role = PathRole::SettingsFile},
       "then press F10 again"},
      {61,
       {.path = "setup.dat", .systemError = EFBIG, .role = PathRole::SettingsFile},
       "and press F10 again"},
      {67,
       {.path = "setup.dat", .systemError = EMFILE, .role = PathRole::SettingsFile},
       "then press F10 again"},
      {53, {.path = "setup.dat", .systemError = EIO, .role = PathRole::SettingsFile}, "then press F10 again"},
      {kDeviceIoError,
       {.path = "setup.dat", .systemError = EIO, .role = PathRole::SettingsFile},
       "before pressing F10 again"},
      {7, {.path = "setup.dat", .role = PathRole::SettingsFile}, "and press F10 again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " errno " + std::to_string(c.facts.systemError));
    WordsContext open = context(RunMode::SetupEditor, "/home/bbs");
    // The one difference from the second call below. Everything else in the context is equal, so a
    // change in the words can come from this flag alone.
    open.editorStaysOpen = true;
    const std::string words = plainWords(c.number, 137, c.facts, open);
    EXPECT_NE(words.find(c.way), std::string::npos) << words;
    // Finding the F10 phrase is not enough, for a sentence could carry both ways. The two calls
    // are checked crosswise: with the editor open there is F10 and no "mervo again", and once it
    // is closed "mervo again" and no F10. Advice to start anew while the editor is still open
    // would cost the SysOp the unsaved entries on the screen.
    EXPECT_EQ(words.find("mervo again"), std::string::npos) << words;
    // The same failure once the editor has been left.
    const std::string after = plainWords(c.number, 137, c.facts, context(RunMode::SetupEditor, "/home/bbs"));
    EXPECT_EQ(after.find("F10"), std::string::npos) << after;
    EXPECT_NE(after.find("mervo again"), std::string::npos) << after;
  }
}

// A context without names or directories must still give whole sentences, with general words in
// the gaps: "the user that runs mervo" for a missing user name and "the file system that holds"
// for a missing mount point. The comparisons stop at a fixed length, 51, 50 and 28 characters,
// which is exactly the length of each expected beginning; whoever changes a text must change its
// number too.
TEST(PlainWords, WithoutTheContextTheyStillNameWhatFailed) {
  const WordsContext none;
  EXPECT_EQ(
      plainWords(75, 333, {.path = "mervo/users.lst", .systemError = EACCES, .role = PathRole::List}, none)
          .substr(0, 51),
      "mervo is not writable by the user that runs mervo (");
  // No systemError is given, so no reason in brackets follows "is full". With the current
  // directory unknown, the list directory is named as it stands in the path, "mervo".
  EXPECT_EQ(plainWords(61, 137, {.path = "mervo/stat.lst", .role = PathRole::List}, none).substr(0, 50),
            "the file system that holds mervo is full while wri");
  // A failure thrown without its path: its role says which file.
  EXPECT_EQ(plainWords(53, 333, {.role = PathRole::UserFile}, none).substr(0, 28),
            "users.tor not found in ., th");
}

TEST(WrapWords, BreaksAtBlanksWithinTheWidthAndNeverCutsAWord) {
  // Ten characters fit in 79, so the text comes back as it was. The newline at its end yields no
  // extra empty line: after it lineStart equals the length of the text and the loop ends.
  EXPECT_EQ(wrapWords("short line\n", 79), "short line\n");
  // The line has 15 characters. The last blank at or before position 8 is at 7, so "aaa bbb" is
  // split off and that blank becomes the newline. The remaining "ccc ddd" has 7 characters and is
  // not split again.
  EXPECT_EQ(wrapWords("aaa bbb ccc ddd\n", 8), "aaa bbb\nccc ddd\n");
  // The first cut is at the blank at 3. The rest begins with a word of 12 letters and has no blank
  // up to position 8, so the search goes forward and finds the one at 12. The long word then
  // stands whole on a line wider than the limit, which keeps paths and commands fit for copying.
  EXPECT_EQ(wrapWords("aaa bbbbbbbbbbbb ccc\n", 8), "aaa\nbbbbbbbbbbbb\nccc\n");
  // Existing newlines stay, and lines are not joined: "first line" is cut at 5, but "line" does
  // not draw "second" up to it. "second" is exactly 6 long and stays whole, since a line is broken
  // only when it is longer than the width.
  EXPECT_EQ(wrapWords("first line\nsecond\n", 6), "first\nline\nsecond\n");
  EXPECT_EQ(wrapWords("", 8), "");
}

// The whole program without a terminal: a SysOp in /home/bbs (user bbs),
// the Tornado directory /srv/tornado on the file system mounted at /srv.
BbsFixture sysopsBbs() {
  // Returned by value, so callers can go on to change their own fixture without touching another
  // test's board. The directories and the user must match what runIn() reports in its
  // surroundings, or the expected words would name places that do not exist on the board.
  return BbsFixture().startIn("/home/bbs").tornadoAt("/srv/tornado").setupFlags("1010101010101010");
}
std::string setupDat(const std::string& tornadoPath) {
  return sysopsBbs().setupLine(1, tornadoPath).setupText();
}
const std::string kSetupDat = setupDat("/srv/tornado");

// With the seven script settings files and two users; "" for no setup.dat.
MemoryFileSystem bbs(const std::string& setupDat = kSetupDat) {
  BbsFixture tree = sysopsBbs().usersTor(std::string(2 * 624, '\0'));
  if (setupDat.empty()) {
    tree.withoutSetupDat();
  } else {
    tree.setupBytes(setupDat);
  }
  return tree.scriptSettingsFiles().build();
}

// What a finished run leaves for the checks. runIn() fills it by position, so the order of the
// members must stay in step with its return statement; four neighbouring strings would change
// places without a word from the compiler.
struct Outcome {
  int status;
  bool terminal;
  std::string err, message, words, done;
};

// `fs` is what the program works on and may be a wrapper that makes operations fail; `below` is
// the memory file system underneath. Without a wrapper the same object is passed as both. The two
// must belong together, because the current directory is read from `below`, and a different tree
// there would put wrong directories into the words.
Outcome runIn(std::string_view command, FileSystem& fs, MemoryFileSystem& below, bool terminal,
              std::string_view keys = {}) {
  TextScreen screen;
  // The keys are queued before the run because runProgram() goes through to its end in one call;
  // nothing could type them later.
  screen.queueKeys(keys);
  std::ostringstream out, err;
  ProgramIo io{fs, terminal, out, err, [] { return 0; }};
  // How often the user list is flushed decides which write belongs to which part of it. The case
  // for a card's second half skips twelve writes to users.lst and breaks the next, so the list has
  // to reach the file system in at least 13 pieces.
  io.userListFlushThreshold = 0;
  // The current directory is a function and not a string because it changes during the run: a
  // missing setup.dat is reported in /home/bbs, a missing users.tor in /srv/tornado. Asking
  // `below` goes past the wrapper and so adds nothing to its record of operations. The last
  // function tests for the prefix "/srv": a full disk under /srv/tornado/mervo is described as
  // mounted at /srv, one under /home/bbs as mounted at /.
  io.surroundings = {"/home/bbs", "bbs", [&below] { return below.currentDirectory(); },
                     [](const std::string& path) { return path.rfind("/srv", 0) == 0 ? "/srv" : "/"; }};
  const int status = runProgram(command, screen, io);
  // The message and the words are read from `io`, where the run has put them, and not cut out of
  // stderr. That lets a test compare them with stderr, which stays empty when there is a terminal.
  return {status, terminal, err.str(), io.trappedMessage, io.trappedWords, io.doneWords};
}

// Runs `command` once cleanly to find operation `op` on a path ending in
// `pathEnd` (the `nth` such, from 0), then again with that operation failing
// with `err`.
Outcome runFailing(std::string_view command, const MemoryFileSystem& start, FileOp op,
                   const std::string& pathEnd, int err, bool terminal, std::string_view keys = {},
                   int nth = 0) {
  // The first run works on a copy, for it writes lists or settings and may leave the copy in
  // another directory. `start` has to remain as it was for the second run.
  MemoryFileSystem probe = start;
  FaultInjectingFileSystem counting(probe);
  // Nothing fails here; the run is made for its record of operations. It gets the same command,
  // keys and terminal setting as the second one, so that both do the same things in the same order
  // up to the failure. Otherwise the index found here would point at some other operation there.
  runIn(command, counting, probe, terminal, keys);
  for (std::size_t i = 0; i < counting.operations().size(); ++i) {
    const FileOpRecord& record = counting.operations()[i];
    // The order of the three tests matters: nth is counted down only for an operation of the right
    // kind on the right path. With nth 0 the first match is taken, because 0 > 0 is false; with 12
    // the first twelve matches are passed over and the thirteenth is used.
    if (record.op != op || !record.path.ends_with(pathEnd) || nth-- > 0) continue;
    MemoryFileSystem fs = start;
    FaultInjectingFileSystem faulty(fs);
    // `i` counts all operations of the run, not just the matching ones, and that is the index the
    // wrapper is given. The failure is set before the run starts, on a new copy of the same board.
    faulty.failAt(i, err);
    return runIn(command, faulty, fs, terminal, keys);
  }
  // Reached when the fault-free run had no such operation, for example after a change in how a
  // file is written. The test then fails with the name of the operation and the path, so a case
  // that no longer breaks anything does not pass unnoticed.
  ADD_FAILURE() << "no " << fileOpName(op) << " of " << pathEnd;
  return {};
}

// A save, and leaving after it when it fails: the failure ends the run then.
const std::string kF10ThenEsc("\0D\x1b", 3);

TEST(PlainWords, EveryFailureOfARunGetsItsWordsAfterTheTrapsLine) {
  struct Case {
    const char* what;
    int number;
    int location;
    std::function<Outcome()> run;
    std::string words;  // how they start
  };
  auto plain = [](MemoryFileSystem start) {
    return [start]() mutable { return runIn("DO", start, start, false); };
  };
  auto failing = [](const char* command, FileOp op, std::string pathEnd, int err, std::string keys = {},
                    int nth = 0) {
    const bool terminal = std::string_view(command) != "DO";
    return [=] { return runFailing(command, bbs(), op, pathEnd, err, terminal, keys, nth); };
  };
  // One user, no script settings files, and without the part named.
  auto without = [](const std::string& gone) {
    BbsFixture tree = sysopsBbs();
    if (gone != "users.tor") tree.usersTor(std::string(624, '\0'));
    if (gone == "mervo") tree.withoutMervoFolder();
    MemoryFileSystem fs = tree.build();
    if (gone == "stat.lst") fs.addDirectory("/srv/tornado/mervo/stat.lst");
    return fs;
  };
  auto editor = [](const char* command, MemoryFileSystem start, std::string keys = {}) {
    return [=]() mutable { return runIn(command, start, start, true, keys); };
  };
  MemoryFileSystem shortScript = bbs();
  shortScript.addFile("/home/bbs/topcall.dat", "1\r\n2\r\n3\r\n");
  // Settings files are read whole, and none comes near 64 KiB.
  auto withHuge = [](const std::string& path) {
    MemoryFileSystem fs = bbs();
    fs.addFile(path, std::string(70000, ';'));
    return fs;
  };
  auto fullDisk = [] {
    MemoryFileSystem fs = bbs();
    FaultInjectingFileSystem faulty(fs);
    faulty.diskFullAfter(0);
    return runIn("DO", faulty, fs, false);
  };

  const std::vector<Case> cases = {
      {"setup.dat missing", 53, 222, plain(bbs("")),
       "setup.dat not found in /home/bbs (No such file or directory)"},
      {"setup.dat short", 62, 222, plain(bbs("/srv/tornado\r\n255\r\n")),
       "setup.dat has 2 lines, it needs 19: copy"},
      {"access level too large", 6, 222, plain(bbs("/srv/tornado\r\n99999999999\r\n")),
       "line 2 of setup.dat holds the access level \"99999999999\", beyond -2147483648 to 2147483647"},
      {"setup.dat unreadable", 75, 222, failing("DO", FileOp::readFile, "setup.dat", EACCES),
       "/home/bbs/setup.dat cannot be read by user bbs (Permission denied)"},
      {"mervo.ini unreadable", 75, 222, failing("DO", FileOp::readFile, "mervo.ini", EACCES),
       "/home/bbs/mervo.ini cannot be read by user bbs (Permission denied)"},
      {"mervo.ini far too large: no sample to copy", 14, 222, plain(withHuge("/home/bbs/mervo.ini")),
       "/home/bbs/mervo.ini is larger than 64 KiB, far more than its few lines of [web] and [history] "
       "settings "
       "ever need: write it anew"},
      {"setup.dat far too large: the sample over it", 14, 222, plain(withHuge("/home/bbs/setup.dat")),
       // The whole program names the sample directory it was built with.
       "/home/bbs/setup.dat is larger than 64 KiB, far more than any mervo settings file holds: copy the "
       "sample over it (cp " +
           std::string(kSampleDirectory) + "/setup.dat /home/bbs/setup.dat)"},
      {"setup.dat busy", 70, 222, failing("DO", FileOp::readFile, "setup.dat", EBUSY),
       "/home/bbs/setup.dat is held by another program"},
      {"setup.dat on a failing disk", 53, 222, failing("DO", FileOp::readFile, "setup.dat", EIO),
       "/home/bbs/setup.dat could not be opened (Input/output error)"},
      {"Tornado directory missing", 76, 222, plain(bbs(setupDat("../../srv/tornad"))),
       "the Tornado directory /home/bbs/../../srv/tornad does not exist (No such file or directory): line 1 "
       "of "
       "/home/bbs/setup.dat names it; correct it with mervo SETUP, run in /home/bbs"},
      {"Tornado directory empty", 76, 222, plain(bbs(setupDat(""))),
       "line 1 of /home/bbs/setup.dat is empty"},
      {"Tornado directory refused", 75, 222, failing("DO", FileOp::changeDirectory, "tornado", EACCES),
       "the Tornado directory /srv/tornado (line 1 of /home/bbs/setup.dat) may not be entered or listed by "
       "user bbs"},
      {"Tornado directory not a directory", 76, 222,
       failing("DO", FileOp::changeDirectory, "tornado", ENOTDIR),
       "the Tornado directory /srv/tornado cannot be entered (Not a directory)"},
      {"users.tor missing", 53, 333, plain(without("users.tor")),
       "users.tor not found in /srv/tornado (No such file or directory), the Tornado directory named on line "
       "1 of "
       "/home/bbs/setup.dat"},
      {"users.tor unreadable", 75, 333, failing("DO", FileOp::fileLength, "users.tor", EACCES),
       "/srv/tornado/users.tor cannot be read by user bbs"},
      {"users.tor read fails", 57, 333, failing("DO", FileOp::read, "users.tor", EIO),
       "an input/output error on /srv/tornado/users.tor"},
      {"mervo directory missing", 76, 333, plain(without("mervo")), "/srv/tornado/mervo does not exist"},
      {"list directory refused", 75, 333, failing("DO", FileOp::create, "users.lst", EACCES),
       "/srv/tornado/mervo is not writable by user bbs (Permission denied): the list files (users.lst) are "
       "replaced through new files"},
      {"list file system read-only", 75, 333, failing("DO", FileOp::create, "stat.lst", EROFS),
       "/srv/tornado/mervo/stat.lst lies on the file system mounted at /srv, which is mounted read-only"},
      {"a directory in place of a list", 75, 333, plain(without("stat.lst")),
       "/srv/tornado/mervo/stat.lst is a directory"},
      {"no room for a list file", 67, 333, failing("DO", FileOp::create, "users.lst", ENOSPC),
       "the file system mounted at /srv has no room for a new file"},
      {"too many open files", 67, 333, failing("DO", FileOp::create, "stat.lst", EMFILE),
       "mervo has too many files open (Too many open files) to open /srv/tornado/mervo/stat.lst"},
      {"list file busy", 70, 333, failing("DO", FileOp::create, "users.lst", EBUSY),
       "/srv/tornado/mervo/users.lst is held by another program"},
      {"disk full in a card's first half", 61, 333, fullDisk,
       "the file system mounted at /srv is full (No space left on device) while writing "
       "/srv/tornado/mervo/users.lst"},
      {"disk full in a card's second half", 61, 137,
       failing("DO", FileOp::write, "users.lst", ENOSPC, {}, 12),
       "the file system mounted at /srv is full (No space left on device) while writing "
       "/srv/tornado/mervo/users.lst"},
      {"quota used up in stat.lst", 61, 137, failing("DO", FileOp::write, "stat.lst", EDQUOT),
       "the disk quota of user bbs on the file system mounted at /srv is used up"},
      {"flush of a top list fails", 57, 137, failing("DO", FileOp::prepare, "topcall.lst", EIO),
       "an input/output error on /srv/tornado/mervo/topcall.lst"},
      {"rename of the lists refused", 75, 137, failing("DO", FileOp::putInPlace, "users.lst", EACCES),
       "/srv/tornado/mervo is not writable by user bbs"},
      {"SETUP without setup.dat", 53, 137, editor("SETUP", bbs("")),
       "setup.dat not found in /home/bbs (No such file or directory): start mervo SETUP in the settings "
       "directory"},
      {"SETUP on a short setup.dat", 62, 137, editor("SETUP", bbs("/srv\r\n")),
       "setup.dat has 1 line, it needs 19: copy the sample over it (cp "},
      {"SETUP saves where it may not", 75, 137,
       failing("SETUP", FileOp::create, "setup.dat", EACCES, kF10ThenEsc),
       "/home/bbs/setup.dat cannot be read or replaced by user bbs"},
      {"SETUP where it could never save", 75, 137,
       failing("SETUP", FileOp::checkReplaceable, "setup.dat", EACCES, "\x1b"),
       "/home/bbs/setup.dat cannot be read or replaced by user bbs"},
      {"SETUP saves on a full disk", 61, 137,
       failing("SETUP", FileOp::write, "setup.dat", ENOSPC, kF10ThenEsc),
       "the file system mounted at / is full"},
      {"SETTRS without topdlf.dat", 53, 137,
       failing("SETTRS", FileOp::readFile, "topdlf.dat", ENOENT, "\x1b"),
       "topdlf.dat not found in /home/bbs (No such file or directory): start mervo SETTRS"},
      {"SETTRS on a short topcall.dat", 62, 137, editor("SETTRS", shortScript),
       "topcall.dat has 3 lines, it needs 10: copy the sample over it (cp "},
      {"SETTRS where it could never save", 75, 137,
       failing("SETTRS", FileOp::checkReplaceable, "topulkb.dat", EROFS, "\x1b"),
       "/home/bbs/topulkb.dat lies on the file system mounted at /, which is mounted read-only"},
      {"SETTRS saves on a full disk", 61, 137,
       failing("SETTRS", FileOp::write, "toppost.dat", ENOSPC, kF10ThenEsc),
       "the file system mounted at / is full (No space left on device) while writing /home/bbs/toppost.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = c.run();
    EXPECT_EQ(outcome.status, kExitTrapped);
    EXPECT_EQ(outcome.message, trapText(c.number, c.location));
    EXPECT_EQ(outcome.words.substr(0, c.words.size()), c.words) << outcome.words;
    EXPECT_EQ(outcome.words.back(), '\n');
    EXPECT_EQ(outcome.words.find('\n'), outcome.words.size() - 1) << "one line";
    // Without a terminal they follow the trap's own line(s) on stderr; on
    // one, main() prints them once the terminal is given back.
    EXPECT_EQ(outcome.err, outcome.terminal ? "" : outcome.message + outcome.words);
  }
}

}  // namespace
}  // namespace mervo
