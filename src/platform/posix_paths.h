#pragma once
// Paths, and files that are not regular, as the words after a failure name
// them: whole, not relative to a current directory the SysOp does not see.

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <optional>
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

// How many symbolic links one name may pass through, as the kernel allows.
inline constexpr int kMaxLinkHops = 40;

// The text of symbolic link `link`; none when it cannot be read, errno
// telling why (ENAMETOOLONG for a text as long as a path may be).
inline std::optional<std::string> linkText(const std::string& link) {
  char target[PATH_MAX];
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
  if (length < 0) return std::nullopt;
  if (static_cast<std::size_t>(length) == sizeof target) {
    errno = ENAMETOOLONG;
    return std::nullopt;
  }
  return std::string(target, static_cast<std::size_t>(length));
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
