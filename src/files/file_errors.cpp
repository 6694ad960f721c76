#include "files/file_errors.h"

#include <cerrno>

#include "base/run_error.h"

namespace mervo {

namespace {

bool isRefusal(int err) {
  return err == EACCES || err == EPERM || err == EROFS || err == EISDIR;
}

// Another program holds the file (a running executable, a busy mount).
bool isShared(int err) {
  return err == EBUSY || err == ETXTBSY;
}

}  // namespace

int openErrorNumber(int err, bool parentExists) {
  if (err == ENOENT) return parentExists ? kFileNotFound : kPathNotFound;
  if (err == ENOTDIR) return kPathNotFound;
  if (isRefusal(err)) return kPathFileAccessError;
  if (isShared(err)) return kPermissionDenied;
  return kFileNotFound;
}

int createErrorNumber(int err) {
  // With O_CREAT only a missing directory on the way gives ENOENT.
  if (err == ENOENT || err == ENOTDIR || err == ELOOP) return kPathNotFound;
  if (isRefusal(err)) return kPathFileAccessError;
  if (isShared(err)) return kPermissionDenied;
  if (err == ENOSPC || err == EDQUOT || err == EMFILE || err == ENFILE) return kTooManyFiles;
  if (err == ENAMETOOLONG) return kBadFileName;
  if (err == EIO) return kDeviceIoError;
  return kPathFileAccessError;
}

int changeDirectoryErrorNumber(int err) {
  return err == EACCES || err == EPERM ? kPathFileAccessError : kPathNotFound;
}

int readErrorNumber(int err) {
  return err == EISDIR ? kPathFileAccessError : kDeviceIoError;
}

int writeErrorNumber(int err, bool characterDevice) {
  if (characterDevice || err == EIO) return kDeviceIoError;
  return kDiskFull;
}

}  // namespace mervo
