#pragma once
// Paths as the words after a failure name them: whole, not relative to a
// current directory the SysOp does not see.

#include <limits.h>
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

}  // namespace mervo
