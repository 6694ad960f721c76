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
  return RunError(
      kPathFileAccessError, path + ": not a regular file",
      FailureFacts{.path = path, .kind = FailureKind::NotRegularFile, .shownPath = shown, .value = kind});
}

RunError fileTooLargeError(const std::string& path, const std::string& shown, std::uint64_t limit) {
  return RunError(kOutOfStringSpace, path + ": larger than " + std::to_string(limit) + " bytes",
                  FailureFacts{.path = path,
                               .kind = FailureKind::FileTooLarge,
                               .shownPath = shown,
                               .count = static_cast<long long>(limit / 1024)});
}

// %g drops needless zeros, so 30.0 reads "30" and 0.5 stays "0.5"; only exactly 1 takes the
// singular.
std::string waitWords(double seconds) {
  char words[48];
  std::snprintf(words, sizeof words, "%g second%s", seconds, seconds == 1 ? "" : "s");
  return words;
}

RunError directoryBusyError(const std::string& path, const std::string& shown, double waitedSeconds) {
  return RunError(kPermissionDenied, path + ": locked by another run",
                  FailureFacts{.path = path,
                               .systemError = EWOULDBLOCK,
                               .kind = FailureKind::DirectoryBusy,
                               .shownPath = shown,
                               .seconds = waitedSeconds});
}

RunError untrustedLinkError(const std::string& link, const std::string& shown, const std::string& owner,
                            const std::string& user) {
  return RunError(kPathFileAccessError, link + ": a symbolic link owned by " + owner,
                  FailureFacts{.path = link,
                               .kind = FailureKind::UntrustedLink,
                               .shownPath = shown,
                               .owner = owner,
                               .user = user});
}

RunError danglingLinkError(const std::string& link, const std::string& shown, const std::string& target) {
  return RunError(kPathFileAccessError, link + ": a symbolic link to the missing " + target,
                  FailureFacts{.path = link,
                               .role = PathRole::Link,
                               .kind = FailureKind::DanglingLink,
                               .shownPath = shown,
                               .otherPath = target});
}

}  // namespace mervo
