/*
 * Takes owner, mode bits and access from stat when the path resolves, then walks the prefixes of
 * an absolute path for the first link that cannot be followed. A path that does not resolve keeps
 * the defaults for the stat fields, yet the walk may still name the link to blame.
 */
#include "platform/posix_path_access.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix_paths.h"

namespace mervo {

namespace {

std::string ownerName(uid_t uid) {
  if (const passwd* entry = ::getpwuid(uid)) return entry->pw_name;
  return "uid " + std::to_string(uid);
}

bool allowed(const std::string& path, int mode) {
  // AT_EACCESS asks for the effective user and group; without it the real ones would be checked.
  return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

// The first link on the way to `path`, the path itself included, that
// loops or leads to nothing.
void findBrokenLink(const std::string& path, PathAccess& access) {
  // The search starts at 1 to pass the root slash: /a/b is tried as /a, then whole, when find
  // gives npos.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string prefix = end == std::string::npos ? path : path.substr(0, end);
    struct stat link {};
    struct stat target {};
    if (::lstat(prefix.c_str(), &link) != 0) return;
    if (S_ISLNK(link.st_mode) && ::stat(prefix.c_str(), &target) != 0) {
      if (errno == ELOOP) {
        access.loopingLink = prefix;
      } else if (errno == ENOENT) {
        access.danglingLink = prefix;
        access.danglingTarget = linkText(prefix).value_or("");
      }
      return;
    }
    if (end == std::string::npos) return;
  }
}

}  // namespace

PathAccess pathAccessOf(const std::string& path) {
  PathAccess access;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    access.exists = true;
    access.owner = ownerName(info.st_uid);
    access.bits = static_cast<std::uint32_t>(info.st_mode & 07777);
    access.mayRead = allowed(path, R_OK);
    access.mayWrite = allowed(path, W_OK);
    access.maySearch = allowed(path, X_OK);
  }
  if (!path.empty() && path.front() == '/') findBrokenLink(path, access);
  return access;
}

}  // namespace mervo
