#pragma once
// How the failures the operating system reports (errno values) become the
// program's error numbers. Pure functions, so that every case can be
// checked without provoking it on a real disk.

#include <cstdint>
#include <string>

#include "base/run_error.h"

namespace mervo {

// Opening a file for reading. `parentExists` tells whether the directory
// that should hold the file exists: a missing file is 53, a missing
// directory on its way 76.
int openErrorNumber(int err, bool parentExists);

// Creating a file for writing, or putting it in place of the old one.
int createErrorNumber(int err);

// Changing the current directory.
int changeDirectoryErrorNumber(int err);

// Reading from an open file.
int readErrorNumber(int err);

// Writing to (or flushing) an open file. `err` is 0 for a write that took
// fewer bytes than asked without an error. A character device reports a
// device fault; a disk reports that it is full.
int writeErrorNumber(int err, bool characterDevice);

// The failures that only the file system can tell, each of its own kind;
// every FileSystem throws them alike. `path` is the name as the program
// gave it, `shown` the whole path the words name.
// `path` is a FIFO, socket or device (`kind`, e.g. "a FIFO"), where the
// program reads or writes only regular files: 75.
RunError notRegularFileError(const std::string& path, const std::string& shown, const std::string& kind);
// A settings file read whole is larger than any the program writes: 14.
RunError fileTooLargeError(const std::string& path, const std::string& shown, std::uint64_t limit);
// A wait as the words give it: "30 seconds", "1 second", "0.5 seconds".
std::string waitWords(double seconds);
// Another run held directory `path` for all of `waitedSeconds`: 70.
RunError directoryBusyError(const std::string& path, const std::string& shown, double waitedSeconds);

// `link` (shown as `shown`), a symbolic link on the way to a file the
// program writes, is owned by `owner`, neither `user` (who runs the
// program) nor root: another user could aim it anywhere `user` may write. 75.
RunError untrustedLinkError(const std::string& link, const std::string& shown, const std::string& owner,
                            const std::string& user);
// `link`, on the way to a file the program writes, leads to `target`, which
// does not exist: the program creates no file through a link. 75.
RunError danglingLinkError(const std::string& link, const std::string& shown, const std::string& target);

}  // namespace mervo
