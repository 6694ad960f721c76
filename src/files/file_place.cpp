/*
 * Looks up where a name leads and decides whether two such places are one file.
 */
#include "files/file_place.h"

#include "files/dos_names.h"
#include "files/file_paths.h"

namespace mervo {

FilePlace placeOf(FileSystem& fs, const std::string& path) {
  return {fs.fileIdentity(path), fs.resolvedPath(path)};
}

bool samePlace(const FilePlace& a, const FilePlace& b) {
  // Size and change time are left out, so a file written between two lookups still matches itself.
  if (a.identity && b.identity) return a.identity->sameFileAs(*b.identity);
  return parentDirectory(a.resolved) == parentDirectory(b.resolved) &&
         sameDosName(baseName(a.resolved), baseName(b.resolved));
}

}  // namespace mervo
