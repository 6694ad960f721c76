#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

#include "base/run_error.h"
#include "files/file_errors.h"
#include "files/file_paths.h"
#include "platform/posix_fd.h"
#include "platform/posix_paths.h"

namespace mervo {

namespace {

constexpr std::size_t kMaxRead = std::size_t{1} << 30;

std::string describe(const std::string& path, int err) {
  return path + ": " + std::strerror(err);
}

bool isDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Without waiting: a FIFO would hold the open until a writer came. A regular
// file ignores O_NONBLOCK; anything else is refused before it is read.
UniqueFd openForReading(const std::string& path, const PendingSignal& pending, struct stat& info) {
  int fd;
  while ((fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) < 0 && errno == EINTR) {
    endIfSignalled(pending);
  }
  if (fd < 0) {
    int err = errno;
    throw RunError(openErrorNumber(err, isDirectory(parentDirectory(path))), describe(path, err),
                   FailureFacts{path, err});
  }
  UniqueFd file(fd);
  if (::fstat(fd, &info) != 0) {
    int err = errno;
    throw RunError(openErrorNumber(err, true), describe(path, err), FailureFacts{path, err});
  }
  // Linux opens a directory for reading; a file in its place is refused,
  // as a directory in place of an output file is.
  if (S_ISDIR(info.st_mode)) {
    throw RunError(openErrorNumber(EISDIR, true), describe(path, EISDIR), FailureFacts{path, EISDIR});
  }
  if (!S_ISREG(info.st_mode)) throw notRegularFileError(path, wholePath(path), specialKind(info.st_mode));
  return file;
}

// Fills `buffer` up to `size` bytes, short only at the end of the file.
std::size_t readFully(int fd, const std::string& path, char* buffer, std::size_t size,
                      const PendingSignal& pending) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = ::read(fd, buffer + done, std::min(size - done, kMaxRead));
    if (got < 0 && errno == EINTR) {
      endIfSignalled(pending);
      continue;
    }
    if (got < 0) {
      int err = errno;
      throw RunError(readErrorNumber(err), describe(path, err), FailureFacts{path, err});
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

class PosixInputFile : public InputFile {
 public:
  PosixInputFile(UniqueFd fd, std::string path, PendingSignal pending)
      : fd_(std::move(fd)), path_(std::move(path)), pending_(std::move(pending)) {}
  std::size_t read(char* buffer, std::size_t size) override {
    return readFully(fd_.get(), path_, buffer, size, pending_);
  }
  bool readsFromAnyThread() const override { return true; }

 private:
  UniqueFd fd_;
  std::string path_;
  PendingSignal pending_;
};

class PosixDirectoryLock : public DirectoryLock {
 public:
  PosixDirectoryLock(UniqueFd fd, KeptFileRemover* remover) : fd_(std::move(fd)), remover_(remover) {}
  // The old files of this run's commits are gone before another run may
  // look at the directory.
  ~PosixDirectoryLock() override {
    if (remover_) remover_->drain();
  }
  PosixDirectoryLock(const PosixDirectoryLock&) = delete;
  PosixDirectoryLock& operator=(const PosixDirectoryLock&) = delete;

 private:
  UniqueFd fd_;  // closing it lets the lock go
  KeptFileRemover* remover_;
};

// Whether flock failing with `err` means this file system keeps no locks
// (some network and FUSE file systems), not that another run holds one.
bool locksUnavailable(int err) {
  return err == ENOLCK || err == EOPNOTSUPP || err == EINVAL || err == EBADF || err == ENOSYS;
}

constexpr std::chrono::milliseconds kLockPoll{50};

// Tells the end of a lock wait that was told to have begun, also when a
// signal or the end of the wait leaves lockDirectory by an exception.
class LockWaitTelling {
 public:
  explicit LockWaitTelling(const std::function<void()>& ends) : ends_(ends) {}
  ~LockWaitTelling() {
    if (begun_ && ends_) ends_();
  }
  LockWaitTelling(const LockWaitTelling&) = delete;
  LockWaitTelling& operator=(const LockWaitTelling&) = delete;
  // True the first time only.
  bool begin() { return !std::exchange(begun_, true); }

 private:
  const std::function<void()>& ends_;
  bool begun_ = false;
};

}  // namespace

PosixFileSystem::PosixFileSystem(PosixFileSystemOptions options)
    : pending_(std::move(options.pendingSignal)),
      lockWait_(options.lockWait),
      unnamedTemporaries_(options.unnamedTemporaries),
      locksUnavailable_(std::move(options.locksUnavailable)),
      lockWaitBegins_(std::move(options.lockWaitBegins)),
      lockWaitEnds_(std::move(options.lockWaitEnds)),
      remover_(options.oldFilesGoAside ? std::make_unique<KeptFileRemover>() : nullptr) {}

std::uint64_t PosixFileSystem::fileLength(const std::string& path) {
  struct stat info;
  UniqueFd fd = openForReading(path, pending_, info);
  return static_cast<std::uint64_t>(info.st_size);
}

std::string PosixFileSystem::readFile(const std::string& path) {
  struct stat info;
  UniqueFd fd = openForReading(path, pending_, info);
  if (static_cast<std::uint64_t>(info.st_size) > kMaxWholeFileBytes) {
    throw fileTooLargeError(path, wholePath(path), kMaxWholeFileBytes);
  }
  // One byte more than allowed tells a file that grew since the fstat.
  std::string bytes(kMaxWholeFileBytes + 1, '\0');
  bytes.resize(readFully(fd.get(), path, bytes.data(), bytes.size(), pending_));
  if (bytes.size() > kMaxWholeFileBytes) throw fileTooLargeError(path, wholePath(path), kMaxWholeFileBytes);
  return bytes;
}

std::unique_ptr<InputFile> PosixFileSystem::openRead(const std::string& path) {
  struct stat info;
  UniqueFd fd = openForReading(path, pending_, info);
  return std::make_unique<PosixInputFile>(std::move(fd), path, pending_);
}

std::unique_ptr<OutputFile> PosixFileSystem::create(const std::string& path) {
  return createPosixOutputFile(path, pending_, unnamedTemporaries_, remover_.get());
}

void PosixFileSystem::makeDirectory(const std::string& path) {
  struct stat parent;
  const std::string above = parentDirectory(path);
  const mode_t mode = ::stat(above.c_str(), &parent) == 0 ? (parent.st_mode & 07777) : 0777;
  if (::mkdir(path.c_str(), mode) == 0) return;
  int err = errno;
  struct stat info;
  if (err == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
  throw RunError(createErrorNumber(err), describe(path, err), FailureFacts{path, err});
}

void PosixFileSystem::changeDirectory(const std::string& path) {
  if (path.empty()) throw RunError(kPathNotFound, "empty directory name", FailureFacts{path, ENOENT});
  if (::chdir(path.c_str()) != 0) {
    int err = errno;
    throw RunError(changeDirectoryErrorNumber(err), describe(path, err), FailureFacts{path, err});
  }
}

std::vector<std::string> PosixFileSystem::listDirectory(const std::string& path) {
  const std::string directory = path.empty() ? "." : path;
  DIR* stream = ::opendir(directory.c_str());
  if (stream == nullptr) {
    int err = errno;
    throw RunError(changeDirectoryErrorNumber(err), describe(directory, err), FailureFacts{directory, err});
  }
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(stream)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  int err = errno;
  ::closedir(stream);
  if (err != 0) throw RunError(readErrorNumber(err), describe(directory, err), FailureFacts{directory, err});
  return names;
}

std::optional<std::uint32_t> PosixFileSystem::permissionBits(const std::string& path) noexcept {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::uint32_t>(info.st_mode & 07777);
}

std::unique_ptr<DirectoryLock> PosixFileSystem::lockDirectory(const std::string& path) {
  const std::string directory = path.empty() ? "." : path;
  int fd;
  while ((fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) < 0 && errno == EINTR) {
    endIfSignalled(pending_);
  }
  if (fd < 0) {
    int err = errno;
    throw RunError(changeDirectoryErrorNumber(err), describe(directory, err), FailureFacts{directory, err});
  }
  UniqueFd held(fd);
  const auto deadline = std::chrono::steady_clock::now() + lockWait_;
  LockWaitTelling telling(lockWaitEnds_);
  // Looking again every 50 ms rather than waiting in flock keeps the wait
  // bounded without a timer, and a signal is seen at the next look.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    if (locksUnavailable(err)) {
      if (locksUnavailable_) locksUnavailable_(wholePath(directory), err);
      break;
    }
    if (err != EWOULDBLOCK && err != EINTR) {
      throw RunError(kPermissionDenied, describe(directory, err), FailureFacts{directory, err});
    }
    endIfSignalled(pending_);
    if (std::chrono::steady_clock::now() >= deadline) {
      throw directoryBusyError(directory, wholePath(directory),
                               std::chrono::duration<double>(lockWait_).count());
    }
    if (err == EWOULDBLOCK && telling.begin() && lockWaitBegins_) {
      lockWaitBegins_(wholePath(directory), lockWait_);
    }
    const timespec pause{0, std::chrono::duration_cast<std::chrono::nanoseconds>(kLockPoll).count()};
    ::nanosleep(&pause, nullptr);
  }
  return std::make_unique<PosixDirectoryLock>(std::move(held), remover_.get());
}

void PosixFileSystem::removeLeftovers(const std::string& path) noexcept {
  removeLeftoversOf(std::span<const std::string>(&path, 1));
}

void PosixFileSystem::removeLeftoversOf(std::span<const std::string> paths) noexcept {
  // A night's forty lists lie in one or two directories.
  std::map<std::string, std::vector<std::string>> targetsIn;
  for (const std::string& path : paths) {
    try {
      std::string target = finalTarget(path);
      targetsIn[parentDirectory(target)].push_back(std::move(target));
    } catch (...) {
      // A link that cannot be followed leads to nothing the run could remove.
    }
  }
  for (const auto& [directory, targets] : targetsIn) {
    try {
      for (const std::string& name : listDirectory(directory)) {
        const auto ours = [&name](const std::string& target) { return isHiddenNameOf(name, target); };
        if (std::none_of(targets.begin(), targets.end(), ours)) continue;
        const std::string entry = joinPath(directory, name);
        struct stat info;
        // Only the files the program made: never a directory, never through a link.
        if (::lstat(entry.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(entry.c_str());
      }
    } catch (...) {
      // A directory that cannot be read has nothing the run could remove.
    }
  }
}

std::optional<FileIdentity> PosixFileSystem::fileIdentity(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{
      static_cast<std::uint64_t>(info.st_dev),         static_cast<std::uint64_t>(info.st_ino),
      static_cast<std::uint64_t>(info.st_size),        static_cast<std::int64_t>(info.st_ctim.tv_sec),
      static_cast<std::int64_t>(info.st_ctim.tv_nsec), static_cast<std::uint32_t>(info.st_uid)};
}

std::string PosixFileSystem::resolvedPath(const std::string& path) {
  // The links of the last part first, a dangling one too: where it leads
  // is where a write would land.
  std::string current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    const std::optional<std::string> target = linkText(current);
    if (!target) break;
    current = linkTargetPath(current, *target);
  }
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(current, error);
  if (error) return current;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(whole, error);
  return error ? whole.lexically_normal().string() : resolved.string();
}

void PosixFileSystem::checkOutputLinks(const std::string& path) {
  finalTarget(path);
}

}  // namespace mervo
