#pragma once
// Keeping the old file of a group commit aside under a hidden name, so that
// it can be put back when a later file of the group fails to take its place.

#include <string>

#include "platform/posix_output_file.h"

namespace mervo {

// A second name for the file `target`, hidden beside it: a hard link where
// the file system has them, otherwise a copy with the old file's permission
// bits (and, where allowed, owner). The name is unpredictable and taken
// exclusively. Returns it, or "" when there is no file at `target`; throws
// RunError (create numbers for the name, read and write numbers for a copy)
// with nothing left behind. `calls` must be complete.
std::string keepOldFile(const std::string& target, const OutputCalls& calls);

}  // namespace mervo
