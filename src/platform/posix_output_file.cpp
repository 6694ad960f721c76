#include "platform/posix_output_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "base/run_error.h"
#include "files/file_errors.h"
#include "files/file_paths.h"
#include "platform/posix_fd.h"
#include "platform/posix_old_file.h"
#include "platform/posix_paths.h"

namespace mervo {

namespace {

// Larger writes are split; some kernels refuse a single write over 2 GiB.
constexpr std::size_t kMaxWrite = std::size_t{1} << 30;
// How many bytes of a file are written before their way to the disk is
// started: the flush at the end then finds little left to do.
constexpr std::uint64_t kStartWritebackEvery = std::uint64_t{8} << 20;

std::string describe(const std::string& path, int err) {
  return err == 0 ? path : path + ": " + std::strerror(err);
}

[[noreturn]] void throwCreateError(const std::string& path, int err) {
  throw RunError(createErrorNumber(err), describe(path, err), FailureFacts{path, err});
}

}  // namespace

std::string userNameOf(uid_t uid) {
  if (const passwd* entry = ::getpwuid(uid)) return entry->pw_name;
  return "with uid " + std::to_string(uid);
}

namespace {

// A directory on the way that is a link made by another user leads the
// write wherever that user chose, as a link to the file itself would.
void checkDirectoryLinks(const std::string& path) {
  const uid_t user = ::geteuid();
  std::filesystem::path prefix;
  for (const std::filesystem::path& part : std::filesystem::path(path).parent_path()) {
    prefix /= part;
    struct stat info;
    // What cannot be looked at is reported by the steps that use it.
    if (::lstat(prefix.c_str(), &info) != 0) return;
    if (S_ISLNK(info.st_mode) && info.st_uid != user && info.st_uid != 0) {
      throw untrustedLinkError(prefix.string(), wholePath(prefix.string()), userNameOf(info.st_uid),
                               userNameOf(user));
    }
  }
}

}  // namespace

std::string finalTarget(const std::string& path) {
  std::string current = path;
  bool throughLink = false;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    checkDirectoryLinks(current);
    struct stat info;
    if (::lstat(current.c_str(), &info) != 0) {
      // A link is followed only to a file that is there: one planted to a
      // name that does not exist yet would have the run create it.
      if (throughLink && (errno == ENOENT || errno == ENOTDIR)) {
        throw danglingLinkError(path, wholePath(path), wholePath(current));
      }
      return current;
    }
    if (!S_ISLNK(info.st_mode)) return current;
    // As the kernel's protected symlinks in sticky directories: a link that
    // another user made could aim anywhere the running user may write.
    const uid_t user = ::geteuid();
    if (info.st_uid != user && info.st_uid != 0) {
      throw untrustedLinkError(current, wholePath(current), userNameOf(info.st_uid), userNameOf(user));
    }
    throughLink = true;
    const std::optional<std::string> target = linkText(current);
    if (!target) throwCreateError(current, errno);
    current = linkTargetPath(current, *target);
  }
  throwCreateError(path, ELOOP);
}

namespace {

mode_t currentUmask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Makes the rename itself survive a crash. The new file is already in
// place when this runs, so a failure here is not reported as a failure to
// write it.
void syncDirectory(const std::string& directory) {
  UniqueFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

class PosixOutputFile : public OutputFile {
 public:
  enum class Kind { unnamed, named, direct };
  // A temporary file to be renamed over `target`: unnamed until prepared,
  // or `temporary` from the start; or (direct) the target itself, a
  // device, written directly.
  PosixOutputFile(PendingSignal pending, std::string target, Kind kind, std::string temporary, UniqueFd fd,
                  std::optional<struct stat> old, KeptFileRemover* remover = nullptr)
      : remover_(remover),
        pending_(std::move(pending)),
        target_(std::move(target)),
        temporary_(std::move(temporary)),
        fd_(std::move(fd)),
        old_(old),
        direct_(kind == Kind::direct),
        unnamed_(kind == Kind::unnamed),
        newFileMode_(old || direct_ ? 0 : 0666 & ~currentUmask()) {}

  ~PosixOutputFile() override {
    if (stage_ == Stage::placed) release();
    if (stage_ != Stage::finished) discard();
  }

  void write(std::string_view bytes) override {
    checkUsable();
    if (stage_ != Stage::writing || flushed_) throw RunError(kIllegalCall, target_ + ": already closed");
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
      ssize_t written = ::write(fd_.get(), data, std::min(left, kMaxWrite));
      if (written < 0 && errno == EINTR) {
        endIfSignalled(pending_);
        continue;
      }
      if (written <= 0) {
        int err = written < 0 ? errno : 0;
        fail(writeErrorNumber(err, direct_), err);
      }
      data += written;
      left -= static_cast<std::size_t>(written);
      written_ += static_cast<std::uint64_t>(written);
    }
    startWriteback();
  }

  bool writesFromAnyThread() const override { return true; }

  void flushContents() override {
    checkUsable();
    if (stage_ != Stage::writing || direct_ || flushed_) return;
    setPermissions();
    flush();
    flushed_ = true;
  }

  void prepare() override {
    checkUsable();
    if (stage_ != Stage::writing) return;
    if (!direct_) {
      flushContents();
      if (unnamed_) giveName();
    }
    int fd = fd_.release();
    if (::close(fd) != 0 && errno != EINTR) {
      int err = errno;
      fail(writeErrorNumber(err, direct_), err);
    }
    stage_ = Stage::prepared;
  }

  void commit() override {
    if (stage_ == Stage::placed) release();
    if (stage_ == Stage::finished) return;
    prepare();
    if (!direct_) renameIntoPlace(true);
    stage_ = Stage::finished;
  }

  void putInPlace() override {
    if (stage_ == Stage::placed || stage_ == Stage::finished) return;
    prepare();
    if (!direct_) {
      try {
        kept_ = keepOldFile(target_, pending_);
      } catch (const RunError& error) {
        discard();
        failure_ = error;
        throw;
      }
      renameIntoPlace(false);
    }
    stage_ = Stage::placed;
  }

  std::string placedDirectory() const override {
    return direct_ || stage_ != Stage::placed ? std::string() : parentDirectory(target_);
  }

  void syncPlacement() noexcept override {
    if (!direct_ && stage_ == Stage::placed) syncDirectory(parentDirectory(target_));
  }

  void takeBack() noexcept override {
    if (stage_ != Stage::placed) return;
    stage_ = Stage::finished;
    if (direct_) return;
    // Should the old file not go back, it stays under its hidden name
    // rather than being lost.
    if (!kept_.empty()) {
      if (::rename(kept_.c_str(), target_.c_str()) == 0) kept_.clear();
    } else {
      ::unlink(target_.c_str());
    }
    syncDirectory(parentDirectory(target_));
  }

  void release() noexcept override {
    if (stage_ != Stage::placed) return;
    stage_ = Stage::finished;
    if (!kept_.empty() && remover_) {
      remover_->remove(std::move(kept_));
    } else if (!kept_.empty()) {
      ::unlink(kept_.c_str());
    }
    kept_.clear();
  }

 private:
  enum class Stage { writing, prepared, placed, finished };

  void checkUsable() {
    if (failure_) throw *failure_;
    if (stage_ == Stage::placed || stage_ == Stage::finished) {
      throw RunError(kIllegalCall, target_ + ": already committed");
    }
  }

  // Keeps the old file's permission bits (and, where allowed, its owner);
  // a new file gets what a plain creat would have given it, by the umask
  // read when it was created: reading the umask sets it for a moment, which
  // files prepared on several threads at once must not do.
  void setPermissions() {
    mode_t mode = newFileMode_;
    if (old_) {
      mode = old_->st_mode & 07777;
      // Failure is fine: only root may give a file away.
      if (::fchown(fd_.get(), old_->st_uid, old_->st_gid) != 0) {
        [[maybe_unused]] int ignored = ::fchown(fd_.get(), static_cast<uid_t>(-1), old_->st_gid);
      }
    }
    if (::fchmod(fd_.get(), mode) != 0) {
      int err = errno;
      fail(createErrorNumber(err), err);
    }
  }

  // The disk's share of a large file overlaps the making of the rest; a
  // failure here is only a hint lost, the flush reports the real one.
  void startWriteback() {
    if (direct_ || written_ - startedUpTo_ < kStartWritebackEvery) return;
    ::sync_file_range(fd_.get(), static_cast<off_t>(startedUpTo_),
                      static_cast<off_t>(written_ - startedUpTo_), SYNC_FILE_RANGE_WRITE);
    startedUpTo_ = written_;
  }

  void flush() {
    int result;
    while ((result = ::fsync(fd_.get())) != 0 && errno == EINTR) endIfSignalled(pending_);
    if (result != 0) {
      int err = errno;
      fail(writeErrorNumber(err, false), err);
    }
  }

  // The complete unnamed file gets a hidden name beside the target, which
  // the rename then moves over it; only from here to the rename can a
  // SIGKILL leave it behind (for the next run to remove).
  void giveName() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
    for (int attempt = 0;; ++attempt) {
      std::string name = randomHiddenName(target_);
      // Without CAP_DAC_READ_SEARCH the descriptor itself is refused; its
      // /proc name does the same.
      int result = ::linkat(fd_.get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
      if (result != 0 && (errno == EPERM || errno == ENOENT || errno == EINVAL)) {
        result = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
      }
      if (result == 0) {
        temporary_ = name;
        unnamed_ = false;
        return;
      }
      int err = errno;
      if (err == EEXIST && attempt < 100) continue;
      fail(createErrorNumber(err), err);
    }
  }

  // A failure leaves the old file in place, and no kept copy of it. A
  // group flushes the directory once all its files are in place.
  void renameIntoPlace(bool syncNow) {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
      int err = errno;
      if (!kept_.empty()) ::unlink(kept_.c_str());
      kept_.clear();
      fail(createErrorNumber(err), err);
    }
    temporary_.clear();
    if (syncNow) syncDirectory(parentDirectory(target_));
  }

  // Leaves the old file as it was and nothing of ours behind.
  void discard() {
    fd_.reset();
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
  }

  [[noreturn]] void fail(int number, int err) {
    discard();
    failure_ = RunError(number, describe(target_, err), FailureFacts{target_, err});
    throw *failure_;
  }

  KeptFileRemover* remover_;
  PendingSignal pending_;
  std::string target_;
  std::string temporary_;
  UniqueFd fd_;
  std::optional<struct stat> old_;
  bool direct_;
  bool unnamed_;
  mode_t newFileMode_;
  bool flushed_ = false;  // flushContents done
  Stage stage_ = Stage::writing;
  std::uint64_t written_ = 0;      // bytes written so far
  std::uint64_t startedUpTo_ = 0;  // where the writeback asked for ends
  // The old file's hidden second name while the file is placed in a group.
  std::string kept_;
  std::optional<RunError> failure_;
};

using Kind = PosixOutputFile::Kind;

// A character device is opened without waiting (a serial line waits for its
// carrier otherwise), then written with ordinary blocking writes, which a
// signal interrupts.
std::unique_ptr<OutputFile> openDirect(const std::string& target, PendingSignal pending) {
  int fd;
  while ((fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) < 0 && errno == EINTR) {
    endIfSignalled(pending);
  }
  if (fd < 0) throwCreateError(target, errno);
  UniqueFd device(fd);
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) throwCreateError(target, errno);
  return std::make_unique<PosixOutputFile>(std::move(pending), target, Kind::direct, std::string(),
                                           std::move(device), std::nullopt);
}

// Whether a failed O_TMPFILE open means the file system (or the kernel)
// has no unnamed files, rather than a failure a named file would meet too.
bool unnamedUnavailable(int err) {
  return err == EOPNOTSUPP || err == EISDIR || err == EINVAL;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the file's target and how it is made, as created.
std::unique_ptr<OutputFile> openTemporary(const std::string& target, std::optional<struct stat> old,
                                          PendingSignal pending, bool unnamed, KeptFileRemover* remover) {
  if (unnamed) {
    int fd = ::open(parentDirectory(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      return std::make_unique<PosixOutputFile>(std::move(pending), target, Kind::unnamed, std::string(),
                                               UniqueFd(fd), old, remover);
    }
    if (!unnamedUnavailable(errno)) throwCreateError(target, errno);
  }
  std::string name = temporaryTemplate(target);
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) throwCreateError(target, errno);
  return std::make_unique<PosixOutputFile>(std::move(pending), target, Kind::named, name, UniqueFd(fd), old,
                                           remover);
}

}  // namespace

void checkPosixReplaceable(const std::string& path) {
  const std::string target = finalTarget(path);
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
    throwCreateError(target, errno);
  }
  const std::string directory = parentDirectory(target);
  if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    const int err = errno;
    // The caller's words tell whose directory it is and who may write there.
    throw RunError(createErrorNumber(err), target + ": " + std::strerror(err), FailureFacts{target, err});
  }
}

std::unique_ptr<OutputFile> createPosixOutputFile(const std::string& path, PendingSignal pending,
                                                  bool unnamed, KeptFileRemover* remover) {
  std::string target = finalTarget(path);
  struct stat info;
  if (::stat(target.c_str(), &info) != 0) {
    // A missing file is simply new; a missing directory shows at the open.
    if (errno != ENOENT) throwCreateError(target, errno);
    return openTemporary(target, std::nullopt, std::move(pending), unnamed, remover);
  }
  if (S_ISDIR(info.st_mode)) throwCreateError(target, EISDIR);
  // A FIFO would hold the run until a reader came, and a disk written as a
  // list is lost: neither is a place for a list.
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || S_ISBLK(info.st_mode)) {
    throw notRegularFileError(path, wholePath(path), specialKind(info.st_mode));
  }
  if (!S_ISREG(info.st_mode)) return openDirect(target, std::move(pending));
  // The rename would replace a read-only file; refuse it as creat would.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throwCreateError(target, errno);
  return openTemporary(target, info, std::move(pending), unnamed, remover);
}

}  // namespace mervo
