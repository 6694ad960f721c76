#include "run/plain_words.h"

#include <cerrno>
#include <cstring>

#include "base/ascii.h"
#include "files/file_paths.h"
#include "text/text_format.h"

namespace mervo {

namespace {

// Everything one failure's words are made of.
struct Scene {
  int number;
  int location;
  const FailureFacts& facts;
  const WordsContext& context;
  std::string file;       // the failing path in full
  std::string directory;  // the directory that holds it
  std::string name;       // its last component, in lower case

  bool listRun() const { return context.mode == RunMode::ListRun; }
  bool is(std::string_view fileName) const { return name == fileName; }
  bool isSetupFile() const { return is("setup.dat"); }
  bool isUserFile() const { return is("users.tor"); }
  // In the list run everything but its two input files is a list file.
  bool isListFile() const { return listRun() && location != kLocationSetup && !isUserFile(); }
  // At 222 the list run reads setup.dat and then enters the Tornado
  // directory: any other path is that directory.
  bool isTornadoDirectory() const { return listRun() && location == kLocationSetup && !isSetupFile(); }
  bool err(int value) const { return facts.systemError == value; }

  // " (No such file or directory)", or nothing when the errno is unknown.
  std::string reason() const {
    return facts.systemError == 0 ? std::string()
                                  : " (" + std::string(std::strerror(facts.systemError)) + ")";
  }
  std::string who() const {
    return context.userName.empty() ? std::string("the user that runs mervo") : "user " + context.userName;
  }
  std::string setupFile() const { return fullPath(context.startDirectory, "setup.dat"); }
  std::string sample() const { return context.sampleDirectory + "/"; }
  std::string fileSystem() const {
    return context.mountPoint.empty() ? "the file system that holds " + directory
                                      : "the file system mounted at " + context.mountPoint;
  }
  // What a failed write left as it was.
  std::string unchanged() const {
    switch (context.mode) {
      case RunMode::SetupEditor:
        return "setup.dat is unchanged";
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
};

std::string internalFault(const Scene& s) {
  return "an internal check of mervo failed (error " + std::to_string(s.number) + " at " +
         std::to_string(s.location) +
         "): this is a fault in mervo, not in your files; please report it with this message and the command "
         "you ran";
}

std::string fileNotFound(const Scene& s) {
  if (!s.err(0) && !s.err(ENOENT)) {
    return s.file + " could not be opened" + s.reason() +
           ": check the disk and the system log (dmesg), then run mervo again";
  }
  if (s.isSetupFile() && s.listRun()) {
    return "setup.dat not found in " + s.directory + s.reason() +
           ": start mervo in the settings directory, the one that holds setup.dat (for example cd "
           "/srv/tornado), or copy the sample from " +
           s.sample() + " there and set it with mervo SETUP";
  }
  if (s.isSetupFile()) {
    return "setup.dat not found in " + s.directory + s.reason() +
           ": start mervo SETUP in the settings directory, the one that holds setup.dat, or first copy the "
           "sample from " +
           s.sample() + " there";
  }
  if (s.isUserFile()) {
    return "users.tor not found in " + s.directory + s.reason() +
           ", the Tornado directory named on line 1 of " + s.setupFile() + ": correct that line with " +
           s.setupCommand() + ", or check that Tornado keeps its user file there";
  }
  if (s.context.mode == RunMode::ScriptEditor) {
    return s.name + " not found in " + s.directory + s.reason() +
           ": start mervo SETTRS in the settings directory, the one that holds the seven script settings "
           "files, or copy the missing one from " +
           s.sample();
  }
  return s.file + " not found" + s.reason();
}

std::string pathNotFound(const Scene& s) {
  if (s.isTornadoDirectory() && s.facts.path.empty()) {
    return "line 1 of " + s.setupFile() +
           " is empty, where it must name the Tornado directory: set it with " + s.setupCommand();
  }
  const bool missing = s.err(0) || s.err(ENOENT);
  if (s.isTornadoDirectory()) {
    return "the Tornado directory " + s.file + (missing ? " does not exist" : " cannot be entered") +
           s.reason() + ": line 1 of " + s.setupFile() + " names it; correct it with " + s.setupCommand();
  }
  if (s.isListFile()) {
    return s.directory + (missing ? " does not exist" : " cannot be reached") + s.reason() + ", so " +
           s.name +
           " cannot be written there: mervo never creates the list directory; create it, writable by " +
           s.who() + " (mkdir " + s.directory + ")";
  }
  return "the directory " + s.directory + (missing ? " does not exist" : " cannot be reached") + s.reason() +
         ", so " + s.file + " cannot be used";
}

std::string accessRefused(const Scene& s) {
  if (s.err(EISDIR)) {
    return s.file + " is a directory, where mervo needs a file" + s.reason() + ": move the directory away";
  }
  if (s.err(EROFS)) {
    return s.file + " lies on " + s.fileSystem() + ", which is mounted read-only" + s.reason() +
           ": mount it read-write, or point mervo at a writable directory";
  }
  if (s.isTornadoDirectory()) {
    return "the Tornado directory " + s.file + " (line 1 of " + s.setupFile() + ") may not be entered by " +
           s.who() + s.reason() + ": give that user search (x) permission on it and the directories above it";
  }
  if (s.isUserFile() || (s.isSetupFile() && s.listRun())) {
    return s.file + " is not readable by " + s.who() + s.reason() +
           ": give that user read access to it, or run mervo as the user that owns the BBS's files";
  }
  if (s.isListFile()) {
    return s.directory + " is not writable by " + s.who() + s.reason() +
           ": the list files are replaced through new files, so the directory must be writable, and an old "
           "list file (" +
           s.name + ") too" +
           (s.context.userName.empty()
                ? ""
                : " (as root: chown -R " + s.context.userName + ": " + s.directory + ")");
  }
  return s.file + " cannot be read or replaced by " + s.who() + s.reason() +
         ": the editor saves through a new file beside it, so that user needs read and write access to the "
         "file "
         "and write access to " +
         s.directory;
}

std::string diskFull(const Scene& s) {
  if (s.err(EDQUOT)) {
    return "the disk quota of " + s.who() + " on " + s.fileSystem() + " is used up" + s.reason() +
           " while writing " + s.file + ": free some space or raise the quota, then run mervo again; " +
           s.unchanged();
  }
  // The disk may have room: the process's file size limit (ulimit -f,
  // LimitFSIZE= of a service) or the file system's largest file stops it.
  if (s.err(EFBIG)) {
    return s.file + " grew to the largest file mervo may write" + s.reason() +
           ": raise the file size limit (ulimit -f, or LimitFSIZE= of its service) and run mervo again; " +
           s.unchanged();
  }
  return s.fileSystem() + " is full" + s.reason() + " while writing " + s.file +
         ": free some space there (df -h " +
         (s.context.mountPoint.empty() ? s.directory : s.context.mountPoint) + ") and run mervo again; " +
         s.unchanged();
}

std::string noRoomForFile(const Scene& s) {
  if (s.err(EMFILE) || s.err(ENFILE)) {
    return "too many files are open" + s.reason() + " to create " + s.file +
           ": close some programs or raise the limit (ulimit -n), then run mervo again";
  }
  if (s.err(EDQUOT)) return diskFull(s);
  return s.fileSystem() + " has no room for a new file" + s.reason() + " to create " + s.file +
         ": free some space or inodes there (df -i " +
         (s.context.mountPoint.empty() ? s.directory : s.context.mountPoint) + "); " + s.unchanged();
}

std::string deviceFault(const Scene& s) {
  if (s.err(0)) {
    return s.file +
           " is a device that stopped taking data: check the device, or write the lists to a plain file";
  }
  return "an input/output error on " + s.file + s.reason() +
         ": the disk or device is failing; check it (dmesg, the system log) before running mervo again";
}

std::string shortFile(const Scene& s) {
  const std::string name = s.name.empty() ? std::string("setup.dat") : s.name;
  return name + " in " + (s.name.empty() ? s.context.startDirectory : s.directory) +
         " ends before all its lines: copy it again from the sample in " + s.sample() +
         " and redo its settings with the editor";
}

std::string overflow(const Scene& s) {
  if (s.listRun() && s.location == kLocationSetup) {
    return "an access level on line 2 or 3 of " + s.setupFile() +
           " is beyond -2147483648 to 2147483647: correct it with " + s.setupCommand();
  }
  return internalFault(s);
}

std::string wordsFor(const Scene& s) {
  switch (s.number) {
    case kFileNotFound:
      return fileNotFound(s);
    case kPathNotFound:
      return pathNotFound(s);
    case kPathFileAccessError:
      return accessRefused(s);
    case kPermissionDenied:
      return s.file + " is held by another program" + s.reason() +
             ": try again once that program is done with it";
    case kDiskFull:
      return diskFull(s);
    case kTooManyFiles:
      return noRoomForFile(s);
    case kDeviceIoError:
      return deviceFault(s);
    case kInputPastEnd:
      return shortFile(s);
    case kBadFileName:
      return s.file + ": the name is too long" + s.reason() +
             "; use a shorter path for the Tornado directory (line 1 of " + s.setupFile() + ")";
    case kDiskNotReady:
      return "the drive that holds " + s.file + " is not ready" + s.reason() +
             ": check that it is connected and mounted";
    case kDiskMediaError:
      return "the medium that holds " + s.file + " is damaged" + s.reason() +
             ": check the disk (dmesg, fsck)";
    case kOverflow:
      return overflow(s);
    case kOutOfMemory:
      return std::string("mervo ran out of memory") +
             (s.location == kLocationScan ? " for the tables of users.tor" : "") +
             ": free some memory, or raise the limit (ulimit -v), and run mervo again";
    default:
      return internalFault(s);
  }
}

}  // namespace

std::string wrapWords(std::string_view text, std::size_t width) {
  std::string wrapped;
  std::size_t lineStart = 0;
  while (lineStart < text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    while (line.size() > width) {
      // The last blank that keeps the piece within the width, or else the
      // first one after it: a long path is not cut.
      std::size_t cut = line.rfind(' ', width);
      if (cut == std::string_view::npos || cut == 0) cut = line.find(' ', width);
      if (cut == std::string_view::npos) break;
      wrapped.append(line.substr(0, cut)) += '\n';
      line.remove_prefix(cut + 1);
    }
    wrapped.append(line);
    if (lineEnd < text.size()) wrapped += '\n';
    lineStart = lineEnd + 1;
  }
  return wrapped;
}

std::string plainWords(int number, int location, const FailureFacts& facts, const WordsContext& context) {
  std::string path = facts.path;
  // A failure thrown without its path still has one the location names.
  if (path.empty() && number == kFileNotFound && context.mode == RunMode::ListRun) {
    path = location == kLocationScan ? "users.tor" : "setup.dat";
  }
  const std::string file = fullPath(context.currentDirectory, path);
  const Scene scene{
      number, location, facts, context, file, parentDirectory(file), toLowerAscii(baseName(file))};
  std::string words = facts.words.empty() ? wordsFor(scene) : facts.words;
  words += '\n';
  return words;
}

}  // namespace mervo
