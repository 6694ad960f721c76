#pragma once
// Whether two names lead to one file: the question a file the program
// writes for others (the web page) must answer against every file the
// program itself reads or writes, before anything is written.

#include <optional>
#include <string>

#include "files/file_system.h"

namespace mervo {

// Where a name leads: the file it names, when there is one, and the whole
// path it resolves to.
struct FilePlace {
  std::optional<FileIdentity> identity;
  std::string resolved;
};

FilePlace placeOf(FileSystem& fs, const std::string& path);

// Whether `a` and `b` are one file: by device and inode where both exist
// (a hard link, a symbolic link, ".." all meet there), otherwise by the
// resolved path, its last part compared as DOS compares names, since a new
// file beside the program's own in another case is the same file to a BBS
// running under DOS.
bool samePlace(const FilePlace& a, const FilePlace& b);

}  // namespace mervo
