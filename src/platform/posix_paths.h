#pragma once
// Paths, and files that are not regular, as the words after a failure name
// them: whole, not relative to a current directory the SysOp does not see.

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace mervo {

// `path` after the current directory when it is relative ("." is the
// directory itself); as given when the current directory is unknown.
inline std::string wholePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  char here[PATH_MAX];
  if (::getcwd(here, sizeof here) == nullptr) return path;
  const std::string directory = here;
  if (path.empty() || path == ".") return directory;
  const std::string rest = path.starts_with("./") ? path.substr(2) : path;
  return directory == "/" ? "/" + rest : directory + "/" + rest;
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
