#pragma once
// For the tests of the real file system: the order in which the code under
// test flushes files and directories to disk and renames files, which no
// look at the disk afterwards can show (only a crash would). A test program
// linked with testing_sync_calls has its fsync, fdatasync and rename calls
// pass through a recorder that keeps them while a SyncCallLog is alive.

#include <sys/types.h>

#include <string>
#include <vector>

namespace mervo {

struct SyncCall {
  enum class Kind { sync, rename };
  Kind kind;
  // The file synced (by inode, as an unnamed file has no name yet), or the
  // file renamed, with its names before and after.
  ino_t inode = 0;
  std::string from;
  std::string to;
};

// Records from its making to its end; one at a time.
class SyncCallLog {
 public:
  SyncCallLog();
  ~SyncCallLog();
  SyncCallLog(const SyncCallLog&) = delete;
  SyncCallLog& operator=(const SyncCallLog&) = delete;

  // The calls that succeeded so far, in the order they were made.
  std::vector<SyncCall> calls() const;
};

}  // namespace mervo
