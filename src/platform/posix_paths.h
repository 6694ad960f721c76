#pragma once
// Paths, and files that are not regular, as the words after a failure name
// them: whole, not relative to a current directory the SysOp does not see.

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "files/file_paths.h"

namespace mervo {

// `path` after the current directory when it is relative ("." is the
// directory itself); as given when the current directory is unknown.
inline std::string wholePath(const std::string& path) {
  char here[PATH_MAX];
  if (isAbsolutePath(path) || ::getcwd(here, sizeof here) == nullptr) return path;
  return fullPath(here, path);
}

// What a file that is neither regular nor a directory is, in plain words.
inline const char* specialKind(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device (a disk)";
  return "a special file";
}

}  // namespace mervo
