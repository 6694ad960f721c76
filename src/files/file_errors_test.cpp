/*
 * Runs the errno mappings through tables of input and expected number, with no disk involved. Each
 * operation has its own test because the same errno can mean different numbers: EMFILE is 53 when
 * opening but 67 when creating. The functions that build whole RunErrors are not exercised here.
 */
#include "files/file_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "base/run_error.h"

namespace mervo {
namespace {

// One row: the errno handed in and the program's number it must become.
struct Case {
  int err;
  int expected;
};

// Labels a row in the failure output; 0 is no error to strerror, but in the writing table it
// stands for a write cut short.
std::string name(int err) {
  return err == 0 ? "short write" : std::strerror(err);
}

TEST(FileErrors, OpeningForReading) {
  // The last four rows have no branch of their own when opening and reach the fallback.
  const Case withParent[] = {
      {ENOENT, kFileNotFound},       {ENOTDIR, kPathNotFound},      {EACCES, kPathFileAccessError},
      {EPERM, kPathFileAccessError}, {EROFS, kPathFileAccessError}, {EISDIR, kPathFileAccessError},
      {ETXTBSY, kPermissionDenied},  {EBUSY, kPermissionDenied},    {EMFILE, kFileNotFound},
      {ENAMETOOLONG, kFileNotFound}, {ELOOP, kFileNotFound},        {EIO, kFileNotFound},
  };
  for (const auto& c : withParent) {
    SCOPED_TRACE(name(c.err));
    EXPECT_EQ(openErrorNumber(c.err, true), c.expected);
  }
  // Without the directory a missing file is a missing path; the rest is
  // the same.
  EXPECT_EQ(openErrorNumber(ENOENT, false), kPathNotFound);
  // A refusal stays a refusal even when the caller says the directory is missing: only ENOENT
  // looks at that flag.
  EXPECT_EQ(openErrorNumber(EACCES, false), kPathFileAccessError);
  EXPECT_EQ(openErrorNumber(EIO, false), kFileNotFound);
}

TEST(FileErrors, Creating) {
  // ELOOP is a path not found here, unlike in opening, and EEXIST and EINVAL stand for the values
  // that reach the fallback.
  const Case cases[] = {
      {ENOENT, kPathNotFound},        {ENOTDIR, kPathNotFound},       {ELOOP, kPathNotFound},
      {EACCES, kPathFileAccessError}, {EPERM, kPathFileAccessError},  {EROFS, kPathFileAccessError},
      {EISDIR, kPathFileAccessError}, {EBUSY, kPermissionDenied},     {ETXTBSY, kPermissionDenied},
      {ENOSPC, kTooManyFiles},        {EDQUOT, kTooManyFiles},        {EMFILE, kTooManyFiles},
      {ENFILE, kTooManyFiles},        {ENAMETOOLONG, kBadFileName},   {EIO, kDeviceIoError},
      {EEXIST, kPathFileAccessError}, {EINVAL, kPathFileAccessError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(name(c.err));
    EXPECT_EQ(createErrorNumber(c.err), c.expected);
  }
}

TEST(FileErrors, ChangingDirectory) {
  // ENAMETOOLONG and EIO are not refusals, so they end as a path not found like the rest.
  const Case cases[] = {
      {EACCES, kPathFileAccessError}, {EPERM, kPathFileAccessError}, {ENOENT, kPathNotFound},
      {ENOTDIR, kPathNotFound},       {ELOOP, kPathNotFound},        {ENAMETOOLONG, kPathNotFound},
      {EIO, kPathNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(name(c.err));
    EXPECT_EQ(changeDirectoryErrorNumber(c.err), c.expected);
  }
}

TEST(FileErrors, Reading) {
  EXPECT_EQ(readErrorNumber(EISDIR), kPathFileAccessError);
  EXPECT_EQ(readErrorNumber(EIO), kDeviceIoError);
  // EINVAL stands for any errno but EISDIR: reading has just two outcomes.
  EXPECT_EQ(readErrorNumber(EINVAL), kDeviceIoError);
}

TEST(FileErrors, Writing) {
  // EFBIG has no branch and shows the fallback; EIO is the one error that is a device fault on a
  // disk as well.
  const Case onDisk[] = {
      {0, kDiskFull}, {ENOSPC, kDiskFull}, {EDQUOT, kDiskFull}, {EFBIG, kDiskFull}, {EIO, kDeviceIoError},
  };
  for (const auto& c : onDisk) {
    SCOPED_TRACE(name(c.err));
    EXPECT_EQ(writeErrorNumber(c.err, false), c.expected);
    // A character device reports every failed write as a device fault.
    EXPECT_EQ(writeErrorNumber(c.err, true), kDeviceIoError);
  }
}

}  // namespace
}  // namespace mervo
