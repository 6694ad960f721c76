#include "run/words_table.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "base/ascii.h"
#include "base/environment.h"
#include "config/setup_config.h"
#include "files/file_errors.h"
#include "files/file_paths.h"
#include "history/history_files.h"
#include "history/history_journal.h"

namespace mervo {

namespace {

// Everything one failure's words are made of.
struct Scene {
  int number;
  int location;
  const FailureFacts& facts;
  const WordsContext& context;
  std::string file;       // the failing path in full, spelled as on disk
  std::string directory;  // the directory that holds it
  std::string name;       // its last component

  bool listRun() const { return context.mode == RunMode::ListRun; }
  bool missing() const { return facts.systemError == 0 || facts.systemError == ENOENT; }
  // " (No such file or directory)", or nothing when the errno is unknown.
  std::string reason() const {
    return facts.systemError == 0 ? std::string()
                                  : " (" + std::string(std::strerror(facts.systemError)) + ")";
  }
  std::string who() const {
    return context.userName.empty() ? std::string("the user that runs mervo") : "user " + context.userName;
  }
  std::string setupFile() const {
    return fullPath(context.startDirectory,
                    context.setupFileName.empty() ? std::string(kSetupFileName) : context.setupFileName);
  }
  std::string sample() const { return context.sampleDirectory + "/"; }
  std::string fileSystem() const {
    return context.mountPoint.empty() ? "the file system that holds " + directory
                                      : "the file system mounted at " + context.mountPoint;
  }
  // How the SysOp tries again once the cause is set right.
  std::string tryAgain() const { return context.editorStaysOpen ? "press F10 again" : "run mervo again"; }
  std::string mountOrDirectory() const { return context.mountPoint.empty() ? directory : context.mountPoint; }
  // What a failed write left as it was.
  std::string unchanged() const {
    switch (context.mode) {
      case RunMode::SetupEditor:
        return (context.setupFileName.empty() ? std::string(kSetupFileName) : context.setupFileName) +
               " is unchanged";
      case RunMode::ScriptEditor:
        return "the seven script settings files are unchanged";
      default:
        return "the old list files are unchanged";
    }
  }
  // The way to set right what the list run found on line 1 of setup.dat.
  std::string setupCommand() const {
    return "mervo SETUP, run in " +
           (context.startDirectory.empty() ? std::string("the settings directory") : context.startDirectory);
  }
  // What the system tells of `path` (absolute); all allowed and no owner
  // when nothing can be asked.
  PathAccess accessOf(const std::string& path) const {
    return context.accessOf ? context.accessOf(path) : PathAccess{};
  }
  // The command that was run, for advice to run it as another user.
  std::string command() const {
    switch (context.mode) {
      case RunMode::SetupEditor:
        return "mervo SETUP";
      case RunMode::ScriptEditor:
        return "mervo SETTRS";
      default:
        return "mervo DO";
    }
  }
  // What to do when `access` refuses the user that runs mervo: run it as
  // the owner, named, where another user owns the path (the BBS's files
  // stay that user's, and its cron job goes on working); `ownFix`, a
  // narrow change of the bits, only where the runner owns it itself.
  std::string runAsOwner(const PathAccess& access, const std::string& ownFix) const {
    if (!access.owner.empty() && access.owner == context.userName) return ownFix;
    // A board run as root leaves root's files behind for its own cron job
    // to trip over: what root owns goes to the BBS's user instead.
    if (access.owner == "root") {
      return "run mervo as the user that owns the BBS's files, not as root: as root, give it to that user "
             "first (chown USER: on it)";
    }
    if (!access.owner.empty()) {
      return "run mervo as user " + access.owner + ", who owns it (sudo -u " + access.owner + " " +
             command() + ")";
    }
    return "run mervo as the user that owns the BBS's files";
  }
  // "; its owner is user bbs, its mode 600 (rw-------)", or nothing when unknown.
  static std::string ownerAndMode(const PathAccess& access) {
    if (access.owner.empty() || !access.bits) return {};
    static const char kLetters[] = "rwxrwxrwx";
    std::string letters;
    for (int bit = 0; bit < 9; ++bit) letters += (*access.bits >> (8 - bit)) & 1 ? kLetters[bit] : '-';
    char octal[8];
    std::snprintf(octal, sizeof octal, "%03o", *access.bits & 0777);
    return "; its owner is user " + access.owner + ", its mode " + octal + " (" + letters + ")";
  }
  // The list directory, and what could not be written in it.
  std::string listDirectory() const { return facts.role == PathRole::ListDirectory ? file : directory; }
  std::string listsThere() const { return facts.role == PathRole::ListDirectory ? "the list files" : name; }
};

using Say = std::string (*)(const Scene&);

// Stands for any error number or any errno in the table.
constexpr int kAny = -1;
// Stands for "no such file": ENOENT, or no errno at all.
constexpr int kNoSuchFile = -2;

// One row of the words: for a failure of `number` on a path of `role`
// (any when empty) with `systemError`, the sentence `say`. The first row
// that fits is said.
struct WordsRow {
  std::optional<PathRole> role;
  int number;
  int systemError;
  Say say;
  // And only when this holds, where given.
  bool (*when)(const Scene&) = nullptr;
};

std::string internalFault(const Scene& s) {
  return "an internal check of mervo failed (error " + std::to_string(s.number) + " at " +
         std::to_string(s.location) +
         "): this is a fault in mervo, not in your files; please report it with this message and the command "
         "you ran";
}

// " (SQLite: database is locked)": SQLite's own words, which say more than
// the code, after the program's.
std::string sqliteSays(const Scene& s) {
  return s.facts.said.empty() ? std::string() : " (SQLite: " + s.facts.said + ")";
}

// What the state of the lists and the history is after a failure of the
// history: before the lists changed, or once they are committed.
std::string historyState(const Scene& s) {
  return s.facts.listsWritten ? "The lists are written and current; the history keeps its last good state, "
                                "and the next good run records again."
                              : "No list was changed.";
}

std::string settingsFileNotFound(const Scene& s) {
  if (s.listRun()) {
    return s.name + " not found in " + s.directory + s.reason() +
           ": start mervo in the settings directory, the one that holds setup.dat (for example cd "
           "/srv/tornado), or copy the sample from " +
           s.sample() + " there and set it with mervo SETUP";
  }
  return s.name + " not found in " + s.directory + s.reason() +
         ": start mervo SETUP in the settings directory, the one that holds setup.dat, or first copy the "
         "sample from " +
         s.sample() + " there";
}

std::string userFileNotFound(const Scene& s) {
  return s.name + " not found in " + s.directory + s.reason() +
         ", the Tornado directory named on line 1 of " + s.setupFile() + ": correct that line with " +
         s.setupCommand() + ", or check that Tornado keeps its user file there";
}

std::string scriptFileNotFound(const Scene& s) {
  return s.name + " not found in " + s.directory + s.reason() +
         ": start mervo SETTRS in the settings directory, the one that holds the seven script settings "
         "files, or copy the missing one there (cp " +
         s.sample() + toLowerAscii(s.name) + " " + s.file + ")";
}

// A file not found by its name as written may still be there in another
// case: a directory that cannot be listed hides which, so the read (r)
// permission it lacks is the fault to mend, not the file.
bool directoryUnlisted(const Scene& s) {
  if (!s.context.accessOf || s.directory.empty()) return false;
  const PathAccess access = s.accessOf(s.directory);
  return access.exists && access.maySearch && !access.mayRead;
}

std::string fileInUnlistedDirectory(const Scene& s) {
  const PathAccess access = s.accessOf(s.directory);
  return s.name + " not found: " + s.directory + " cannot be listed by " + s.who() +
         Scene::ownerAndMode(access) + ", and mervo reads the names in it to find " + s.name +
         " in any case, which needs read (r) permission; " + s.runAsOwner(access, "chmod u+r " + s.directory);
}

std::string notFound(const Scene& s) {
  return s.file + " not found" + s.reason();
}

std::string notOpened(const Scene& s) {
  return s.file + " could not be opened" + s.reason() + ": check the disk and the system log (dmesg), then " +
         s.tryAgain();
}

std::string tornadoDirectoryMissing(const Scene& s) {
  if (s.facts.path.empty()) {
    return "line 1 of " + s.setupFile() +
           " is empty, where it must name the Tornado directory: set it with " + s.setupCommand();
  }
  return "the Tornado directory " + s.file + (s.missing() ? " does not exist" : " cannot be entered") +
         s.reason() + ": line 1 of " + s.setupFile() + " names it; correct it with " + s.setupCommand();
}

// The list directory is made by the user that owns the Tornado
// directory, so that the lists are that user's.
std::string listDirectoryMissing(const Scene& s) {
  const std::string tornado = parentDirectory(s.listDirectory());
  const PathAccess access = s.accessOf(tornado);
  const std::string make = "mkdir " + s.listDirectory();
  const std::string how = !access.owner.empty() && access.owner != s.context.userName
                              ? "as user " + access.owner + ", who owns " + tornado + " (sudo -u " +
                                    access.owner + " " + make + ")"
                              : "(" + make + ")";
  if (s.facts.systemError == ENOTDIR) {
    return s.listDirectory() + " is not a directory" + s.reason() + ", so " + s.listsThere() +
           " cannot be written there: move that file aside and create the list directory in its place " + how;
  }
  return s.listDirectory() + (s.missing() ? " does not exist" : " cannot be reached") + s.reason() + ", so " +
         s.listsThere() + " cannot be written there: mervo never creates the list directory; create it " +
         how;
}

std::string directoryMissing(const Scene& s) {
  return "the directory " + s.directory + (s.missing() ? " does not exist" : " cannot be reached") +
         s.reason() + ", so " + s.file + " cannot be used";
}

std::string isADirectory(const Scene& s) {
  return s.file + " is a directory, where mervo needs a file" + s.reason() + ": move the directory away";
}

std::string readOnly(const Scene& s) {
  return s.file + " lies on " + s.fileSystem() + ", which is mounted read-only" + s.reason() +
         ": mount it read-write, or point mervo at a writable directory";
}

// Entering needs search (x) on it and every directory above; mervo also
// lists it, to find its files' names in any case, and that needs read (r).
std::string tornadoDirectoryRefused(const Scene& s) {
  const PathAccess access = s.accessOf(s.file);
  const std::string named = "the Tornado directory " + s.file + " (line 1 of " + s.setupFile() + ")";
  if (access.exists && access.maySearch && !access.mayRead) {
    return named + " cannot be listed by " + s.who() + s.reason() + Scene::ownerAndMode(access) +
           ": mervo reads the names in it to find users.tor and mervo/ in any case, which needs read (r) "
           "permission; " +
           s.runAsOwner(access, "chmod u+r " + s.file);
  }
  if (access.exists && !access.maySearch && access.mayRead) {
    return named + " may not be entered by " + s.who() + s.reason() + Scene::ownerAndMode(access) +
           ": that needs search (x) permission on it; " + s.runAsOwner(access, "chmod u+x " + s.file);
  }
  if (!access.exists && s.context.accessOf) {
    return named + " may not be reached by " + s.who() + s.reason() +
           ": a directory above it refuses that user search (x) permission; " +
           s.runAsOwner(s.accessOf(s.directory), "chmod u+x on the directory that refuses it");
  }
  return named + " may not be entered or listed by " + s.who() + s.reason() + Scene::ownerAndMode(access) +
         ": mervo needs read and search (r and x) permission on it, and search (x) on the directories "
         "above it; " +
         s.runAsOwner(access, "chmod u+rx " + s.file);
}

// The owner of a file the BBS keeps reads it; another user is not given
// access to it: mervo is run as the owner.
std::string notReadable(const Scene& s) {
  const PathAccess access = s.accessOf(s.file);
  if (!access.exists && s.context.accessOf) {
    return s.file + " cannot be reached by " + s.who() + s.reason() + ": a directory on its way (" +
           s.directory + " or one above it) refuses that user search (x) permission; " +
           s.runAsOwner(s.accessOf(s.directory), "chmod u+x " + s.directory);
  }
  return s.file + " cannot be read by " + s.who() + s.reason() + Scene::ownerAndMode(access) + ": " +
         s.runAsOwner(access, "chmod u+r " + s.file);
}

// The lists stay the files of the user that owns the directory: its
// cron job writes them too.
std::string listDirectoryRefused(const Scene& s) {
  const PathAccess access = s.accessOf(s.listDirectory());
  if (access.exists && access.maySearch && !access.mayRead) {
    return s.listDirectory() + " cannot be listed by " + s.who() + s.reason() + Scene::ownerAndMode(access) +
           ": mervo reads the names in it to find the list files in any case, so that none gets a second "
           "spelling, which needs read (r) permission; " +
           s.runAsOwner(access, "chmod u+r " + s.listDirectory());
  }
  // Its owner's w bit already set: not the bits, but an attribute or an
  // access list refuses.
  const std::string ownFix = access.bits && (*access.bits & 0200) != 0
                                 ? "its mode lets its owner write, so an attribute or an access list refuses "
                                   "(lsattr -d " +
                                       s.listDirectory() + ", getfacl " + s.listDirectory() + ")"
                                 : "chmod u+w " + s.listDirectory();
  return s.listDirectory() + " is not writable by " + s.who() + s.reason() + Scene::ownerAndMode(access) +
         ": the list files (" + s.listsThere() + ") are replaced through new files made in that directory; " +
         s.runAsOwner(access, ownFix);
}

std::string notReplaceable(const Scene& s) {
  const PathAccess access = s.accessOf(s.file);
  const PathAccess directory = s.accessOf(s.directory);
  const bool otherOwner = !access.owner.empty() && access.owner != s.context.userName;
  return s.file + " cannot be read or replaced by " + s.who() + s.reason() + Scene::ownerAndMode(access) +
         (s.listRun() ? ": mervo replaces it through a new file beside it"
                      : ": the editor saves through a new file beside it") +
         ", so that user needs read and write access to the file and write access to " + s.directory +
         (otherOwner ? "; " + s.runAsOwner(access, "") : "") +
         (!otherOwner && !directory.mayWrite ? "; " + s.runAsOwner(directory, "chmod u+w " + s.directory)
                                             : "");
}

// An editor locks the settings directory (opening it to read) and saves
// through new files made in it.
std::string settingsDirectoryRefused(const Scene& s) {
  const std::string directory = s.name == "." ? s.directory : s.file;
  const PathAccess access = s.accessOf(directory);
  return "the settings directory " + directory + " cannot be used by " + s.who() + s.reason() +
         Scene::ownerAndMode(access) +
         ": the editors hold it while they work and save through new files made in it, which needs read, "
         "write and search (rwx) permission on it; " +
         s.runAsOwner(access, "chmod u+rwx " + directory);
}

// The list run only reads setup.dat; the editor replaces it.
std::string settingsFileRefused(const Scene& s) {
  return s.listRun() ? notReadable(s) : notReplaceable(s);
}

// The history is read and written in place, with a journal beside it:
// both the file and its directory must be writable.
std::string historyRefused(const Scene& s) {
  const PathAccess access = s.accessOf(s.file);
  const PathAccess directory = s.accessOf(s.directory);
  const bool fileFirst = access.exists && (!access.mayRead || !access.mayWrite);
  const std::string fix = fileFirst ? s.runAsOwner(access, "chmod u+rw " + s.file)
                                    : s.runAsOwner(directory, "chmod u+w " + s.directory);
  const FailureKind kind = s.facts.kind;
  const std::string said = s.file + " " +
                           (kind == FailureKind::HistoryReadOnly     ? "can only be read"
                            : kind == FailureKind::HistoryUnreadable ? "cannot be opened"
                                                                     : "cannot be used") +
                           " by " + s.who() + ", so no run can be added to it";
  if (fileFirst) return said + Scene::ownerAndMode(access) + ": " + fix + ". No list was changed.";
  return said + "; its directory " + s.directory + " must be writable too" + Scene::ownerAndMode(directory) +
         ": " + fix + ". No list was changed.";
}

std::string heldByAnother(const Scene& s) {
  return s.file + " is held by another program" + s.reason() +
         ": try again once that program is done with it";
}

std::string quotaUsedUp(const Scene& s) {
  return "the disk quota of " + s.who() + " on " + s.fileSystem() + " is used up" + s.reason() +
         " while writing " + s.file + ": free some space or raise the quota, then " + s.tryAgain() + "; " +
         s.unchanged();
}

// The disk may have room: the process's file size limit (ulimit -f,
// LimitFSIZE= of a service) or the file system's largest file stops it.
std::string fileTooLarge(const Scene& s) {
  return s.file + " grew past the largest file mervo may write" + s.reason() +
         ", the file size limit (ulimit -f, or LimitFSIZE= of its service) or the largest file " +
         s.fileSystem() + " takes; the disk may well have room: raise the limit and " + s.tryAgain() + "; " +
         s.unchanged();
}

std::string diskFull(const Scene& s) {
  return s.fileSystem() + " is full" + s.reason() + " while writing " + s.file +
         ": free some space there (df -h " + s.mountOrDirectory() + ") and " + s.tryAgain() + "; " +
         s.unchanged();
}

// SQLite writes the history and its journal in place: what the full disk
// left is the thrower's to say (before the lists changed, or after).
std::string historyDiskFull(const Scene& s) {
  const std::string writing = " while writing " + s.file + " and its journal";
  std::string what;
  switch (s.facts.systemError) {
    case EDQUOT:
      what = "the disk quota of " + s.who() + " on " + s.fileSystem() + " is used up" + s.reason() + writing +
             ": free some space there or raise the quota";
      break;
    case EFBIG:
      what = s.file + " grew past the largest file mervo may write" + s.reason() +
             ", the file size limit (ulimit -f, or LimitFSIZE= of its service): raise it";
      break;
    default:
      what = s.fileSystem() + " is full" + s.reason() + writing + ": free some space there (df -h " +
             s.mountOrDirectory() + ")";
  }
  return what + " and run mervo again. " +
         (s.facts.kind == FailureKind::HistoryDiskFull ? historyState(s) + sqliteSays(s) : std::string());
}

// A journal that is not the history's own: SQLite would copy its pages
// into the history on the next open. Another user's may be the board's
// after all (a run as root that died): a run as that user rolls it back as
// it should; any other journal is moved aside, the history used as is.
std::string foreignJournal(const Scene& s) {
  const PathAccess access = s.accessOf(s.file);
  const std::string database = s.file.substr(0, s.file.size() - std::strlen(kJournalSuffix));
  const std::string aside = "mv " + s.file + " " + s.file + ".old";
  const std::string otherwise =
      "move it aside (" + aside + ") and run mervo again, which goes on with the history as it is";
  const std::string copied = "SQLite would copy it into " + database +
                             " as soon as it opened that file, so mervo opened nothing and changed nothing: ";
  if (s.facts.kind == FailureKind::JournalOfAnotherUser && !access.owner.empty()) {
    return s.file + " is a journal of a write to the history by user " + access.owner +
           ", who does not own the history. " + copied +
           "if that user is writing to it now (a sqlite3 shell), let it finish; if user " + access.owner +
           " ran mervo on this board, run it once more as that user (sudo -u " + access.owner + " " +
           s.command() + "), which rolls the write back as it should; if neither, " + otherwise;
  }
  return s.file + " is a journal that SQLite left from a write that did not finish" +
         Scene::ownerAndMode(access) + "; it " +
         (s.facts.kind == FailureKind::JournalOfAnotherUser
              ? "belongs to another user than the history's owner"
              : "was left by a write to another database: the first page it saved is not this history's") +
         ". " + copied + otherwise;
}

// EMFILE is mervo's own limit, ENFILE the whole system's.
std::string tooManyOpen(const Scene& s) {
  if (s.facts.systemError == ENFILE) {
    return "the system has too many files open" + s.reason() + " to open " + s.file +
           ": close some programs, or raise the system's limit (sysctl fs.file-max), then " + s.tryAgain();
  }
  return "mervo has too many files open" + s.reason() + " to open " + s.file +
         ": raise its limit (ulimit -n, or LimitNOFILE= of its service), then " + s.tryAgain();
}

// A symbolic link that leads back into itself.
std::string linkLoops(const Scene& s) {
  const std::string link = s.accessOf(s.file).loopingLink;
  if (link.empty()) {
    return s.file + " cannot be reached" + s.reason() +
           ": a symbolic link on its way leads in a loop; ls -l shows where each link points";
  }
  return link + " is a symbolic link that leads in a loop" + s.reason() +
         (link == s.file ? std::string() : ", so " + s.file + " cannot be reached") +
         ": point it at the file or directory it is meant for (ls -l " + link + " shows where it points)";
}

// A symbolic link to something missing: mervo creates nothing through
// it, and where it leads is the SysOp's to say.
std::string linkDangles(const Scene& s) {
  const PathAccess access = s.accessOf(s.file);
  return access.danglingLink + " is a symbolic link to " + access.danglingTarget +
         ", which does not exist, so " + s.file +
         " cannot be used: point the link at what it is meant for, or put the real file or directory in "
         "its place";
}

bool dangles(const Scene& s) {
  return s.missing() && !s.accessOf(s.file).danglingLink.empty();
}

std::string noRoomForFile(const Scene& s) {
  return s.fileSystem() + " has no room for a new file" + s.reason() + " to create " + s.file +
         ": free some space or inodes there (df -i " + s.mountOrDirectory() + "); " + s.unchanged();
}

std::string deviceStopped(const Scene& s) {
  return s.file +
         " is a device that stopped taking data: check the device, or write the lists to a plain file";
}

std::string inputOutputError(const Scene& s) {
  return "an input/output error on " + s.file + s.reason() +
         ": the disk or device is failing; check it (dmesg, the system log) before " +
         (s.context.editorStaysOpen ? "pressing F10 again" : "running mervo again");
}

// The copy goes over the file under its own spelling: a copy by the
// sample's name would put a second spelling beside it on a DOS tree.
std::string copyTheSampleOver(const Scene& s) {
  // setup.dat has its own editor; every other settings file is a script's.
  const char* editor = s.facts.role == PathRole::ScriptSettingsFile ? "mervo SETTRS" : "mervo SETUP";
  return "copy the sample over it (cp " + s.sample() + toLowerAscii(s.name) + " " + s.file +
         ") and redo its settings with " + editor;
}

std::string shortFile(const Scene& s) {
  // "setup.dat has 18 lines, it needs 19"
  const long long lines = s.facts.lines;
  return (s.facts.kind == FailureKind::TooFewLines
              ? s.facts.path + " has " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
                    ", it needs " + std::to_string(s.facts.count)
              : s.name + " in " + s.directory + " ends before all its lines") +
         ": " + copyTheSampleOver(s);
}

// "setup.dat is larger than 64 KiB", where the file system told its limit.
std::string tooLarge(const Scene& s) {
  return s.facts.kind == FailureKind::FileTooLarge
             ? s.facts.shownPath + " is larger than " + std::to_string(s.facts.count) + " KiB"
             : s.file + " is too large";
}

std::string settingsFileTooLarge(const Scene& s) {
  return tooLarge(s) + ", far more than any mervo settings file holds: " + copyTheSampleOver(s);
}

// mervo.ini has no sample: it holds a few lines the SysOp writes himself.
std::string iniFileTooLarge(const Scene& s) {
  return tooLarge(s) +
         ", far more than its few lines of [web] and [history] settings ever need: write it anew (man mervo "
         "describes every setting), or remove it to run without them";
}

// Below the Tornado directory the names are the program's own: only line
// 1 of setup.dat makes them long. Elsewhere it is where mervo was started.
std::string nameTooLong(const Scene& s) {
  const PathRole role = s.facts.role;
  const bool inTornado = role == PathRole::UserFile || role == PathRole::TornadoDirectory ||
                         role == PathRole::ListDirectory || role == PathRole::List ||
                         role == PathRole::History || role == PathRole::HistoryJournal;
  return s.file + ": the name is too long" + s.reason() +
         (inTornado ? "; use a shorter path for the Tornado directory (line 1 of " + s.setupFile() + ")"
                    : "; start mervo in a directory with a shorter path");
}

std::string driveNotReady(const Scene& s) {
  return "the drive that holds " + s.file + " is not ready" + s.reason() +
         ": check that it is connected and mounted";
}

std::string mediumDamaged(const Scene& s) {
  return "the medium that holds " + s.file + " is damaged" + s.reason() +
         ": check the disk (dmesg), and repair its file system only once it is unmounted (fsck)";
}

std::string accessLevelOutOfRange(const Scene& s) {
  return (s.facts.kind == FailureKind::AccessLevelOutOfRange
              ? "line " + std::to_string(s.facts.count) + " of " + s.facts.path +
                    " holds the access level \"" + s.facts.value + "\","
              : "an access level on line 2 or 3 of " + s.setupFile() + " is") +
         " beyond -2147483648 to 2147483647: correct it with " + s.setupCommand();
}

std::string outOfMemory(const Scene& s) {
  return std::string("mervo ran out of memory") +
         (s.facts.role == PathRole::UserFile ? " for the tables of " + s.name : "") +
         ": free some memory, or raise the limit (ulimit -v), and " + s.tryAgain();
}

// What the page's failure did to it, in a word.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): an error number, then an errno, as every row of the
// table takes them.
std::string pageReason(int number, int systemError) {
  switch (systemError) {
    case EFBIG:
      return "it grew past the file size limit, ulimit -f, or the largest file its file system takes";
    case EDQUOT:
      return "the disk quota is used up";
    case EMFILE:
      return "mervo has too many files open: raise its limit, ulimit -n";
    case ENFILE:
      return "the system has too many files open";
    case EROFS:
      return "its file system is mounted read-only";
    case EIO:
      return "an input/output error: check the disk";
    case ELOOP:
      return "a symbolic link on its way leads in a loop";
    case EISDIR:
      return "a directory has its name";
    case ENAMETOOLONG:
      return "the name is too long";
    case EBUSY:
    case ETXTBSY:
      return "another program holds it";
    default:
      break;
  }
  switch (number) {
    case kDiskFull:
      return "the disk is full";
    case kPathFileAccessError:
    case kPermissionDenied:
      return "access was refused";
    case kPathNotFound:
      return "its directory is missing";
    default:
      return "error " + std::to_string(number);
  }
}

// The page is named as mervo.ini writes it.
std::string pageNotWritten(const Scene& s) {
  return "The web page " + s.facts.path + " (page in mervo.ini) could not be written (" +
         pageReason(s.number, s.facts.systemError) +
         "); the old page, if any, is as it was. The nine list files are written and current.";
}

std::string jsonNotWritten(const Scene& s) {
  return "The JSON copy " + s.facts.path + " (json in mervo.ini) could not be written (" +
         pageReason(s.number, s.facts.systemError) +
         "); the old copy, if any, is as it was. The nine list files and the web page are written and "
         "current.";
}

std::string metricsNotWritten(const Scene& s) {
  return "The metrics file " + s.facts.path + " ([metrics] file in mervo.ini) could not be written (" +
         pageReason(s.number, s.facts.systemError) +
         "); the old file, if any, is as it was. The nine list files, and the web page if one is asked for, "
         "are written and current.";
}

// The directory of a file that mervo.ini names with `key`: `whose` says
// what the file is ("The web page's").
std::string namedDirectoryMissing(const Scene& s, const std::string& whose, const std::string& key) {
  const std::string named = whose + " directory " + s.facts.path + " (" + key + " in mervo.ini)";
  const int err = s.facts.systemError;
  if (err == EMFILE || err == ENFILE) {
    return named + " could not be looked at" + s.reason() + ": " +
           (err == EMFILE ? "raise mervo's limit of open files (ulimit -n)" : "close some programs") +
           " and " + s.tryAgain() + ". No list file was changed.";
  }
  if (err == ELOOP) {
    return named + " cannot be reached" + s.reason() +
           ": a symbolic link on its way leads in a loop; point it at the directory it is meant for, or "
           "correct " +
           key + ". No list file was changed.";
  }
  if (s.missing() || err == ENOTDIR) {
    return named + " does not exist" + s.reason() + "; create it or correct " + key +
           ". No list file was changed.";
  }
  return named + " cannot be used by " + s.who() + s.reason() + "; correct " + key +
         " to name a directory that user may write in. No list file was changed.";
}

std::string pageDirectoryMissing(const Scene& s) {
  return namedDirectoryMissing(s, "The web page's", "page");
}

std::string jsonDirectoryMissing(const Scene& s) {
  return namedDirectoryMissing(s, "The JSON copy's", "json");
}

std::string metricsDirectoryMissing(const Scene& s) {
  return namedDirectoryMissing(s, "The metrics file's", "[metrics] file");
}

// The failures of a kind of their own: each says what only its thrower
// could tell (see FailureKind).

std::string notRegularFile(const Scene& s) {
  return s.facts.shownPath + " is " + s.facts.value +
         ", not a regular file; mervo reads and replaces only regular files: put a regular file under that "
         "name.";
}

std::string directoryBusy(const Scene& s) {
  return "another mervo run is still working in " + s.facts.shownPath + " after a wait of " +
         waitWords(s.facts.seconds) + "; nothing was changed: let it finish, then try again.";
}

// Run as root, the link's owner is likely the user that owns the BBS's
// files, and mervo is run as that user; root is no other user to name.
std::string untrustedLink(const Scene& s) {
  const std::string& owner = s.facts.owner;
  const std::string& user = s.facts.user;
  const bool root = user == "root";
  return s.facts.shownPath + " is a symbolic link owned by user " + owner + ", who is " +
         (root ? std::string("not root (who runs mervo)")
               : "neither user " + user + " (who runs mervo) nor root") +
         "; mervo writes through a link only when the user that runs it or root made it, so nothing was "
         "written: where user " +
         owner + " owns the BBS's files, run mervo as that user" +
         (root ? std::string() : "; where the link is meant for " + user + ", make it again as " + user) +
         "; else remove it (rm " + s.facts.shownPath + ").";
}

std::string danglingLink(const Scene& s) {
  const std::string& link = s.facts.shownPath;
  return link + " is a symbolic link to " + s.facts.otherPath +
         ", which does not exist; mervo creates no file through a link, so nothing was written: point the "
         "link at the file it is meant for (ln -sfn FILE " +
         link + "), or remove it (rm " + link + ") and mervo writes a plain file there.";
}

std::string twoSpellings(const Scene& s) {
  const std::vector<std::string>& spellings = s.facts.spellings;
  std::string list;
  for (std::size_t i = 0; i < spellings.size(); ++i) {
    if (i > 0) list += i + 1 == spellings.size() ? " and " : ", ";
    list += "\"" + spellings[i] + "\"";
  }
  return "There are " + std::to_string(spellings.size()) + " files named " + s.facts.value +
         " in different case: " + list +
         ". DOS, and so the BBS, sees only one of them and mervo cannot tell which, so it changed "
         "nothing. Keep the one the BBS uses and remove or rename " +
         (spellings.size() == 2 ? "the other." : "the others.");
}

// Two spellings of the history, one of them empty: the empty one is no
// history, only a slip with the sqlite3 shell.
std::string emptySpellingOfHistory(const Scene& s) {
  return s.file + " is an empty file beside the history " + s.facts.otherPath +
         ", which DOS takes for the same name: the sqlite3 shell makes an empty file when it opens a name "
         "that is not there. Nothing was changed: remove the empty one (rm " +
         s.file + ") and open the history under the name it has on the disk (sqlite3 -readonly " +
         s.facts.otherPath + ").";
}

// The file is named as the thrower read it, from where mervo was started.
std::string linuxLineEnds(const Scene& s) {
  const std::string& name = s.facts.path;
  return name +
         " ends its lines with LF only, as Linux editors write them, so mervo reads it as one long line and "
         "finds fewer than the " +
         std::to_string(s.facts.count) +
         " lines it needs: its lines must end with CR LF, as on DOS. Convert it with sed -i 's/$/\\r/' " +
         name + " or save it in the text editor's DOS format.";
}

std::string dosTornadoPath(const Scene& s) {
  return "Line 1 of " + s.facts.value + " holds \"" + s.facts.path +
         "\", a DOS path. It must name the Tornado directory as Linux sees it, such as /srv/tornado (the "
         "directory that holds users.tor); change it with mervo SETUP.";
}

std::string userFileUnstable(const Scene& s) {
  return s.facts.shownPath + " changed while mervo read it, in each of " + std::to_string(s.facts.count) +
         " runs over it (the BBS is writing it); " +
         (s.facts.listsWritten ? "the list files describe it as it was just before its last change"
                               : "the old list files are unchanged") +
         ": run mervo again when the BBS is quieter.";
}

std::string codePageRefused(const Scene& s) {
  return "codepage " + s.facts.value + " in " + s.facts.path + " " + s.facts.detail +
         "; give a DOS code page such as 437, 850, 852 or 866.";
}

// "mervo.ini line 4: holds a tab in the value of page; it must be plain text."
std::string iniLineRefused(const Scene& s) {
  return s.facts.path + " line " + std::to_string(s.facts.count) + ": " + s.facts.detail + ".";
}

std::string ownProgramFile(const Scene& s) {
  const std::string& key = s.facts.setting;
  return s.facts.path + " (" + key + " in mervo.ini) is " + s.facts.otherPath + ", the " + s.facts.value +
         " that mervo itself reads or writes; nothing was written: give " + key +
         " in mervo.ini a file of its own.";
}

std::string jsonIsPage(const Scene& s) {
  return s.facts.path + " (json in mervo.ini) is " + s.facts.otherPath +
         ", the web page (page in mervo.ini, " + s.facts.value +
         ") itself; nothing was written: give json in mervo.ini a file of its own.";
}

// The way out of a file the history cannot use.
std::string moveHistoryAside(const Scene& s) {
  return "move it aside (for example: mv " + s.file + " " + s.file +
         ".old) and the next run starts a new history.";
}

std::string historyNoDatabase(const Scene& s) {
  return s.file + " is not a MERVO history: it is no SQLite database. To keep it, " + moveHistoryAside(s) +
         " No list was changed.";
}

std::string historyOfAnotherProgram(const Scene& s) {
  return s.file + " is not a MERVO history: it is another program's SQLite database. To keep it, " +
         moveHistoryAside(s) + " No list was changed.";
}

std::string historyNewerSchema(const Scene& s) {
  return s.file + " was written by a newer MERVO, whose history this one cannot read. Run that one, or " +
         moveHistoryAside(s) + " No list was changed.";
}

// Read before the lists change, recorded once they are committed.
std::string historyNotAdded(const Scene& s) {
  return "The lists are written and current, but this run could not be added to " + s.file;
}

// Another program's transaction (a sqlite3 shell's, most likely) kept the
// file for the whole wait the SysOp allows.
std::string historyHeld(const Scene& s) {
  const std::string held =
      "another program (for example a sqlite3 shell) kept it open with a transaction "
      "for the whole wait of " +
      waitWords(s.facts.seconds) + ", which " + kLockWaitVariable + " sets" + sqliteSays(s) +
      ": end that transaction or quit that program";
  if (s.facts.listsWritten) {
    return historyNotAdded(s) + ": " + held +
           ". The history keeps its last good state; the next good run records again.";
  }
  return s.file + " could not be read: " + held + ", then run mervo again. " + historyState(s);
}

std::string historyNotAsWritten(const Scene& s) {
  if (s.facts.listsWritten) {
    return historyNotAdded(s) +
           ": it is not as MERVO wrote it, a table or column it needs is missing or changed" + sqliteSays(s) +
           ". To keep it, " + moveHistoryAside(s);
  }
  return s.file + " is not as MERVO wrote it: a table or column it needs is missing or changed" +
         sqliteSays(s) + ". To keep it, " + moveHistoryAside(s) + " " + historyState(s);
}

// SQLite told no more than its code.
std::string historyFailed(const Scene& s) {
  std::string what;
  switch (s.facts.kind) {
    case FailureKind::HistoryNotWritable:
      what = "it cannot be written";
      break;
    case FailureKind::HistoryDamaged:
      what = "the file is damaged";
      break;
    case FailureKind::HistoryOutOfMemory:
      what = "mervo ran out of memory";
      break;
    default:
      what = "the disk reported an error";
  }
  if (s.facts.listsWritten) {
    return historyNotAdded(s) + ": " + what + sqliteSays(s) +
           ". The history keeps its last good state; the next good run records again.";
  }
  return s.file + " could not be read: " + what + sqliteSays(s) + ". " + historyState(s);
}

// The failures of a kind of their own, whatever their role, number and
// errno: the first that fits is said, before any row of kWords.
struct KindWords {
  FailureKind kind;
  Say say;
};

const KindWords kKindWords[] = {
    {FailureKind::NotRegularFile, notRegularFile},
    {FailureKind::DirectoryBusy, directoryBusy},
    {FailureKind::UntrustedLink, untrustedLink},
    {FailureKind::DanglingLink, danglingLink},
    {FailureKind::TwoSpellings, twoSpellings},
    {FailureKind::EmptySpellingOfHistory, emptySpellingOfHistory},
    {FailureKind::LinuxLineEnds, linuxLineEnds},
    {FailureKind::DosTornadoPath, dosTornadoPath},
    {FailureKind::UserFileUnstable, userFileUnstable},
    {FailureKind::CodePageRefused, codePageRefused},
    {FailureKind::IniLine, iniLineRefused},
    {FailureKind::OwnProgramFile, ownProgramFile},
    {FailureKind::JsonIsPage, jsonIsPage},
    {FailureKind::HistoryNoDatabase, historyNoDatabase},
    {FailureKind::HistoryOfAnotherProgram, historyOfAnotherProgram},
    {FailureKind::HistoryNewerSchema, historyNewerSchema},
    {FailureKind::HistoryHeld, historyHeld},
    {FailureKind::HistoryNotAsWritten, historyNotAsWritten},
    {FailureKind::HistoryNotWritable, historyFailed},
    {FailureKind::HistoryDamaged, historyFailed},
    {FailureKind::HistoryOutOfMemory, historyFailed},
    {FailureKind::HistoryDiskError, historyFailed},
};

using enum PathRole;

const WordsRow kWords[] = {
    {Page, kAny, kAny, pageNotWritten},
    {JsonCopy, kAny, kAny, jsonNotWritten},
    {PageDirectory, kAny, kAny, pageDirectoryMissing},
    {JsonDirectory, kAny, kAny, jsonDirectoryMissing},
    {HistoryJournal, kAny, kAny, foreignJournal},
    {Metrics, kAny, kAny, metricsNotWritten},
    {MetricsDirectory, kAny, kAny, metricsDirectoryMissing},

    {{}, kAny, EMFILE, tooManyOpen},
    {{}, kAny, ENFILE, tooManyOpen},
    {{}, kAny, ELOOP, linkLoops},
    {{}, kAny, kNoSuchFile, linkDangles, dangles},

    {{}, kFileNotFound, kNoSuchFile, fileInUnlistedDirectory, directoryUnlisted},
    {SettingsFile, kFileNotFound, kNoSuchFile, settingsFileNotFound},
    {UserFile, kFileNotFound, kNoSuchFile, userFileNotFound},
    {ScriptSettingsFile, kFileNotFound, kNoSuchFile, scriptFileNotFound},
    {{}, kFileNotFound, kNoSuchFile, notFound},
    {{}, kFileNotFound, kAny, notOpened},

    {TornadoDirectory, kPathNotFound, kAny, tornadoDirectoryMissing},
    {List, kPathNotFound, kAny, listDirectoryMissing},
    {ListDirectory, kPathNotFound, kAny, listDirectoryMissing},
    {{}, kPathNotFound, kAny, directoryMissing},

    {{}, kPathFileAccessError, EISDIR, isADirectory},
    {{}, kPathFileAccessError, EROFS, readOnly},
    {TornadoDirectory, kPathFileAccessError, kAny, tornadoDirectoryRefused},
    {UserFile, kPathFileAccessError, kAny, notReadable},
    {IniFile, kPathFileAccessError, kAny, notReadable},
    {IniFile, kOutOfStringSpace, kAny, iniFileTooLarge},
    {{}, kOutOfStringSpace, kAny, settingsFileTooLarge},
    {SettingsFile, kPathFileAccessError, kAny, settingsFileRefused},
    {SettingsDirectory, kPathFileAccessError, kAny, settingsDirectoryRefused},
    {List, kPathFileAccessError, kAny, listDirectoryRefused},
    {ListDirectory, kPathFileAccessError, kAny, listDirectoryRefused},
    {{}, kPathFileAccessError, kAny, notReplaceable},

    {History, kPermissionDenied, kAny, historyRefused},
    {{}, kPermissionDenied, kAny, heldByAnother},

    {History, kDiskFull, kAny, historyDiskFull},
    {{}, kDiskFull, EDQUOT, quotaUsedUp},
    {{}, kDiskFull, EFBIG, fileTooLarge},
    {{}, kDiskFull, kAny, diskFull},

    {{}, kTooManyFiles, EDQUOT, quotaUsedUp},
    {{}, kTooManyFiles, kAny, noRoomForFile},

    {{}, kDeviceIoError, 0, deviceStopped},
    {{}, kDeviceIoError, kAny, inputOutputError},

    {{}, kInputPastEnd, kAny, shortFile},
    {{}, kBadFileName, kAny, nameTooLong},
    {{}, kDiskNotReady, kAny, driveNotReady},
    {{}, kDiskMediaError, kAny, mediumDamaged},
    {SettingsFile, kOverflow, kAny, accessLevelOutOfRange},
    {{}, kOutOfMemory, kAny, outOfMemory},
};

bool fits(const WordsRow& row, const Scene& s) {
  const int err = s.facts.systemError;
  return (!row.role || *row.role == s.facts.role) && (row.number == kAny || row.number == s.number) &&
         (row.systemError == kAny || row.systemError == err ||
          (row.systemError == kNoSuchFile && (err == 0 || err == ENOENT))) &&
         (row.when == nullptr || row.when(s));
}

}  // namespace

std::string tableWords(int number, int location, const FailureFacts& facts, const WordsContext& context,
                       const std::string& file) {
  const Scene scene{number, location, facts, context, file, parentDirectory(file), baseName(file)};
  for (const KindWords& row : kKindWords) {
    if (row.kind == facts.kind) return row.say(scene);
  }
  for (const WordsRow& row : kWords) {
    if (fits(row, scene)) return row.say(scene);
  }
  return internalFault(scene);
}

}  // namespace mervo
