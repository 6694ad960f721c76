#pragma once
// Output files on a POSIX file system: written to an unnamed temporary file
// in the target's directory (O_TMPFILE; where the file system has none, a
// hidden named one beside the target), which is given a hidden name once
// complete and renamed over the target on commit. Within a group commit
// the old file is first given a second, hidden name (a hard link, or a copy
// where the file system has no hard links), which is renamed back when the
// group fails and removed when it succeeds.

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

#include "base/pending_signal.h"
#include "files/file_system.h"
#include "platform/posix_kept_files.h"

namespace mervo {

// Creates the output file for `path`. A symbolic link is followed (see
// finalTarget): its final target is replaced and the link stays. A target that is a
// character device (/dev/null, a printer) is written directly, with nothing
// to rename, opened so that the open cannot wait; a FIFO, a socket or a
// block device is refused (75) before anything is opened. Throws RunError
// with the create error number on failure; a signal ends a write or flush
// that waits. `unnamed` false: a named temporary file from the start.
// With `remover`, the old file a group commit kept aside is let go through
// it (it must outlive the file); without, at once.
std::unique_ptr<OutputFile> createPosixOutputFile(const std::string& path, PendingSignal pending = {},
                                                  bool unnamed = true, KeptFileRemover* remover = nullptr);

// What createPosixOutputFile and the rename after it would refuse for want
// of permission, asked without writing anything: the final target not
// writable for this run, or its directory not writable and searchable.
void checkPosixReplaceable(const std::string& path);
// The file a write to `path` ends up in: symbolic links followed to their
// final target. A link is followed only when the running user or root owns
// it, and only to a file that exists (75 otherwise); `path` itself need not
// exist yet.
std::string finalTarget(const std::string& path);

// The name of the user `uid`, or "with uid N" when it has none.
std::string userNameOf(uid_t uid);

}  // namespace mervo
