#pragma once
// Keeping the old file of a group commit aside under a hidden name, so that
// it can be put back when a later file of the group fails to take its place.

#include <string>

#include "base/pending_signal.h"

namespace mervo {

// A fresh hidden name beside `target` (its temporaryTemplate with random
// letters and digits), for a file to be created exclusively under it.
std::string randomHiddenName(const std::string& target);

// A second name for the file `target`, hidden beside it: a hard link where
// the file system has them, otherwise a copy with the old file's permission
// bits (and, where allowed, owner). The name is unpredictable and taken
// exclusively. Returns it, or "" when there is no file at `target`; throws
// RunError (create numbers for the name, read and write numbers for a copy)
// with nothing left behind; a signal ends a copy that waits.
std::string keepOldFile(const std::string& target, const PendingSignal& pending);

// The copy keepOldFile falls back on: the old file's bytes and permission
// bits under a fresh hidden name. Returns it, or "" when there is no file.
std::string copyOldFile(const std::string& target, const PendingSignal& pending);

}  // namespace mervo
