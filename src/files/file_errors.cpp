/*
 * Turns errno values into the program's error numbers and builds the errors whose wording needs
 * the file's state. Each mapping function tests for the values it knows and ends in a fallback, so
 * an unlisted errno still gets a number; that fallback depends on the operation, 53 for opening
 * but 75 for creating. The builders return a RunError and leave the throwing to the caller. They
 * keep the path as the program gave it in the facts and use the shown path in the words for the
 * user.
 */
#include "files/file_errors.h"

#include <cerrno>
#include <cstdio>

#include "base/install_paths.h"
#include "base/run_error.h"

namespace mervo {

namespace {

// EISDIR counts as a refusal too: a directory under the file's name cannot be opened as a file,
// whatever its permission bits.
bool isRefusal(int err) {
  return err == EACCES || err == EPERM || err == EROFS || err == EISDIR;
}

// Another program holds the file (a running executable, a busy mount).
bool isShared(int err) {
  return err == EBUSY || err == ETXTBSY;
}

}  // namespace

// `parentExists` matters for ENOENT alone, since that errno does not tell a missing file from a
// missing directory before it.
int openErrorNumber(int err, bool parentExists) {
  if (err == ENOENT) return parentExists ? kFileNotFound : kPathNotFound;
  if (err == ENOTDIR) return kPathNotFound;
  if (isRefusal(err)) return kPathFileAccessError;
  if (isShared(err)) return kPermissionDenied;
  // Everything else, such as EMFILE or EIO, is reported as a file not found.
  return kFileNotFound;
}

int createErrorNumber(int err) {
  // With O_CREAT only a missing directory on the way gives ENOENT.
  if (err == ENOENT || err == ENOTDIR || err == ELOOP) return kPathNotFound;
  if (isRefusal(err)) return kPathFileAccessError;
  if (isShared(err)) return kPermissionDenied;
  // A full disk, a used-up quota and a full table of open files share one number: there is no room
  // for another entry.
  if (err == ENOSPC || err == EDQUOT || err == EMFILE || err == ENFILE) return kTooManyFiles;
  if (err == ENAMETOOLONG) return kBadFileName;
  if (err == EIO) return kDeviceIoError;
  return kPathFileAccessError;
}

// Only a refusal is told apart; a missing directory, a plain file in its place and a loop of links
// are all a path not found.
int changeDirectoryErrorNumber(int err) {
  return err == EACCES || err == EPERM ? kPathFileAccessError : kPathNotFound;
}

// EISDIR can turn up this late because POSIX lets a directory be opened for reading, and only the
// read then fails.
int readErrorNumber(int err) {
  return err == EISDIR ? kPathFileAccessError : kDeviceIoError;
}

// The device is asked about first, so a short write with `err` 0 is a device fault there but a
// full disk elsewhere.
int writeErrorNumber(int err, bool characterDevice) {
  if (characterDevice || err == EIO) return kDeviceIoError;
  return kDiskFull;
}

RunError notRegularFileError(const std::string& path, const std::string& shown, const std::string& kind) {
  return RunError(kPathFileAccessError, path + ": not a regular file",
                  FailureFacts{path, 0,
                               shown + " is " + kind +
                                   ", not a regular file; mervo reads and replaces only regular files: "
                                   "put a regular file under that name."});
}

// The message gives the limit in bytes and the detail in KiB, by whole division: 65536 becomes 64
// KiB, while 1500 would show as 1 KiB.
RunError fileTooLargeError(const std::string& path, const std::string& shown, std::uint64_t limit) {
  return RunError(kOutOfStringSpace, path + ": larger than " + std::to_string(limit) + " bytes",
                  FailureFacts{.path = path,
                               .detail = shown + " is larger than " + std::to_string(limit / 1024) + " KiB"});
}

// %g drops needless zeros, so 30.0 reads "30" and 0.5 stays "0.5"; only exactly 1 takes the
// singular.
std::string waitWords(double seconds) {
  char words[48];
  std::snprintf(words, sizeof words, "%g second%s", seconds, seconds == 1 ? "" : "s");
  return words;
}

RunError directoryBusyError(const std::string& path, const std::string& shown, double waitedSeconds) {
  return RunError(
      kPermissionDenied, path + ": locked by another run",
      FailureFacts{path, EWOULDBLOCK,
                   "another mervo run is still working in " + shown + " after a wait of " +
                       waitWords(waitedSeconds) + "; nothing was changed: let it finish, then try again."});
}

// Run as root, the link's owner is likely the user that owns the BBS's
// files, and mervo is run as that user; root is no other user to name.
RunError untrustedLinkError(const std::string& link, const std::string& shown, const std::string& owner,
                            const std::string& user) {
  // For root the advice to make the link again is left out as well, leaving two ways on: run as
  // the link's owner, or remove the link.
  const bool root = user == "root";
  return RunError(
      kPathFileAccessError, link + ": a symbolic link owned by " + owner,
      FailureFacts{link, 0,
                   shown + " is a symbolic link owned by user " + owner + ", who is " +
                       (root ? std::string("not root (who runs mervo)")
                             : "neither user " + user + " (who runs mervo) nor root") +
                       "; mervo writes through a link only when the user that runs it or root made it, so "
                       "nothing was written: where user " +
                       owner + " owns the BBS's files, run mervo as that user" +
                       (root ? std::string()
                             : "; where the link is meant for " + user + ", make it again as " + user) +
                       "; else remove it (rm " + shown + ")."});
}

// The path in the facts is the link, not its missing target, because the link is what the user has
// to mend or remove.
RunError danglingLinkError(const std::string& link, const std::string& shown, const std::string& target) {
  return RunError(
      kPathFileAccessError, link + ": a symbolic link to the missing " + target,
      FailureFacts{.path = link,
                   .words = shown + " is a symbolic link to " + target +
                            ", which does not exist; mervo creates no file through a link, so nothing "
                            "was written: point the link at the file it is meant for (ln -sfn FILE " +
                            shown + "), or remove it (rm " + shown + ") and mervo writes a plain file there.",
                   .role = PathRole::Link});
}

}  // namespace mervo
