#pragma once
// The FileSystem of a POSIX system (Linux): the one place where the
// program's file access meets the operating system.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/pending_signal.h"
#include "files/file_system.h"
#include "platform/posix_output_file.h"

namespace mervo {

// Long enough for a list run over a large user file to finish its commit,
// short enough that a cron run that finds another still going ends soon.
inline constexpr std::chrono::milliseconds kDefaultLockWait{30'000};

struct PosixFileSystemOptions {
  // Asked whenever a call that waits is interrupted; a signal ends the run.
  PendingSignal pendingSignal;
  // How long lockDirectory waits for another run.
  std::chrono::milliseconds lockWait = kDefaultLockWait;
  // Off: named temporary files from the start, as on a file system
  // without unnamed ones.
  bool unnamedTemporaries = true;
  // Told (the directory as a whole path, errno) when the file system cannot
  // lock at all (NFS without a lock manager, vfat, some FUSE): the run goes
  // on without the lock, and the SysOp should know that.
  std::function<void(const std::string& directory, int systemError)> locksUnavailable = {};
  // Told (the directory as a whole path, the longest wait) as soon as
  // lockDirectory finds another run holding the lock and starts to wait,
  // and told again (lockWaitEnds) when that wait is over, however it ends:
  // a wait that says nothing looks like a hang. Neither is told when the
  // lock is free at once, nor when there is no wait (a wait of 0).
  std::function<void(const std::string& directory, std::chrono::milliseconds wait)> lockWaitBegins = {};
  std::function<void()> lockWaitEnds = {};
  // On: the old files a group commit kept aside are removed on a thread of
  // their own while the run goes on (KeptFileRemover); a directory's lock
  // waits for them before it lets go, as the file system's end does. Off:
  // each is gone when commitTogether returns.
  bool oldFilesGoAside = false;
};

class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(PosixFileSystemOptions options = {});

  // A directory opened for reading is refused (75).
  std::uint64_t fileLength(const std::string& path) override;
  std::string readFile(const std::string& path) override;
  std::unique_ptr<InputFile> openRead(const std::string& path) override;
  std::unique_ptr<OutputFile> create(const std::string& path) override;
  void changeDirectory(const std::string& path) override;
  // Made with the permission bits of its parent directory.
  void makeDirectory(const std::string& path) override;
  std::vector<std::string> listDirectory(const std::string& path) override;
  // flock on the directory's own descriptor: nothing is created, and the
  // kernel drops the lock of a run that dies, however it dies.
  std::unique_ptr<DirectoryLock> lockDirectory(const std::string& path) override;
  void checkReplaceable(const std::string& path) override { checkPosixReplaceable(path); }
  std::optional<std::uint32_t> permissionBits(const std::string& path) noexcept override;
  void removeLeftovers(const std::string& path) noexcept override;
  void removeLeftoversOf(std::span<const std::string> paths) noexcept override;
  std::optional<FileIdentity> fileIdentity(const std::string& path) override;
  std::string resolvedPath(const std::string& path) override;
  void checkOutputLinks(const std::string& path) override;

 private:
  PendingSignal pending_;
  std::chrono::milliseconds lockWait_;
  bool unnamedTemporaries_;
  std::function<void(const std::string&, int)> locksUnavailable_;
  std::function<void(const std::string&, std::chrono::milliseconds)> lockWaitBegins_;
  std::function<void()> lockWaitEnds_;
  // Last, so that it is the first to go: its end waits for the old files.
  std::unique_ptr<KeptFileRemover> remover_;
};

}  // namespace mervo
