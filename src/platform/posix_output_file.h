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
#include <functional>
#include <memory>
#include <string>

#include "files/file_system.h"
#include "platform/posix_interrupt.h"

namespace mervo {

// The system calls by which output files reach the disk, each with its
// system call's contract (-1 and errno on failure). An empty one stands
// for the real call; tests put in their own to make the disk fill up, or a
// flush, rename or link fail, at a chosen point.
struct OutputCalls {
  std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(const char* from, const char* to)> rename;
  std::function<int(const char* existing, const char* name)> link;
};

// `calls` with every empty member replaced by the real system call.
OutputCalls withSystemCalls(OutputCalls calls);

// Creates the output file for `path`. A symbolic link is followed: its
// final target is replaced and the link stays. A target that is a
// character device (/dev/null, a printer) is written directly, with nothing
// to rename, opened so that the open cannot wait; a FIFO, a socket or a
// block device is refused (75) before anything is opened. Throws RunError
// with the create error number on failure; a signal ends a write or flush
// that waits. `calls` must be complete.
// `unnamed` false: a named temporary file from the start.
std::unique_ptr<OutputFile> createPosixOutputFile(const std::string& path, OutputCalls calls,
                                                  PendingSignal pending = {}, bool unnamed = true);

// The file a write to `path` ends up in: symbolic links followed to their
// final target, which need not exist yet.
std::string finalTarget(const std::string& path);

}  // namespace mervo
