#pragma once
// How the failures the operating system reports (errno values) become the
// program's error numbers. Pure functions, so that every case can be
// checked without provoking it on a real disk.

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

}  // namespace mervo
