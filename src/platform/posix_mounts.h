#pragma once
// Which file system holds a path: for the words after a full disk, which
// name the mount point the SysOp has to free.

#include <string>

namespace mervo {

// The mount point, in the mounts table `table` (the format of
// /proc/self/mounts, read with getmntent), of the file system that holds
// the absolute, resolved `path`: the longest mount point that contains it.
// "" when the table cannot be read or has none.
std::string mountPointIn(const char* table, const std::string& path);

// The mount point of the file system that holds `path` (which need not
// exist yet): its deepest existing directory, links resolved, looked up in
// /proc/self/mounts.
std::string mountPointOf(const std::string& path);

}  // namespace mervo
