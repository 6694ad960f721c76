/*
 * Finds the mount point that holds a path: mountPointOf climbs to the deepest existing directory
 * and resolves its links, then mountPointIn scans the table for the longest match.
 */
#include "platform/posix_mounts.h"

#include <mntent.h>
#include <stdio.h>

#include <filesystem>

#include "files/file_paths.h"

namespace mervo {

std::string mountPointIn(const char* table, const std::string& path) {
  FILE* mounts = ::setmntent(table, "re");
  if (mounts == nullptr) return {};
  std::string best;
  // getmntent undoes the table's octal escapes ("\040" for a blank).
  while (const mntent* entry = ::getmntent(mounts)) {
    const std::string point = entry->mnt_dir;
    // Between equal mount points the later line wins, as a later mount covers an earlier one.
    if (pathIsWithin(path, point) && point.size() >= best.size()) best = point;
  }
  ::endmntent(mounts);
  return best;
}

std::string mountPointOf(const std::string& path) {
  std::error_code error;
  std::filesystem::path existing = std::filesystem::path(path).parent_path();
  while (!existing.empty() && !std::filesystem::exists(existing, error)) existing = existing.parent_path();
  // A relative path can climb to nothing; "/" then takes its place.
  const std::filesystem::path real = std::filesystem::canonical(existing.empty() ? "/" : existing, error);
  return mountPointIn("/proc/self/mounts", error ? existing.string() : real.string());
}

}  // namespace mervo
