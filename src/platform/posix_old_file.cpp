#include "platform/posix_old_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "base/run_error.h"
#include "files/file_errors.h"
#include "files/file_paths.h"
#include "platform/posix_fd.h"

namespace mervo {

namespace {

constexpr int kNameAttempts = 100;
constexpr std::size_t kCopyChunk = std::size_t{64} * 1024;

[[noreturn]] void fail(int number, const std::string& path, int err) {
  throw RunError(number, path + ": " + std::strerror(err), FailureFacts{path, err});
}

}  // namespace

std::string randomHiddenName(const std::string& target) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = temporaryTemplate(target);
  unsigned char noise[8];
  if (::getrandom(noise, sizeof noise, 0) != static_cast<ssize_t>(sizeof noise)) {
    // Without the kernel's generator a clash is merely likelier; the name is
    // still taken exclusively.
    auto mix = static_cast<unsigned long>(::time(nullptr)) ^ (static_cast<unsigned long>(::getpid()) << 16) ^
               reinterpret_cast<unsigned long>(&name);
    for (auto& byte : noise) byte = static_cast<unsigned char>(mix >>= 3);
  }
  std::size_t x = name.rfind("XXXXXX");
  // The last XXXXXX is filled, so a target with X's in its own name keeps them. The -1 leaves out
  // the terminating NUL: a byte of 200 gives 200 % 62 = 14, the letter O.
  for (std::size_t i = 0; i < 6; ++i) name[x + i] = kAlphabet[noise[i] % (sizeof kAlphabet - 1)];
  return name;
}

namespace {

// Whether a failed link() means the file system cannot give this file a
// second name (no hard links there, too many links, or protected links),
// rather than a failure a copy would meet as well.
bool linkUnavailable(int err) {
  return err == EPERM || err == EMLINK || err == EOPNOTSUPP || err == ENOSYS || err == EXDEV;
}

// The descriptors a copy reads from and writes to.
struct CopyEnds {
  int from = -1;
  int to = -1;
};

void copyBytes(CopyEnds ends, const std::string& target, const std::string& name,
               const PendingSignal& pending) {
  std::string buffer(kCopyChunk, '\0');
  for (;;) {
    ssize_t got = ::read(ends.from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) {
      endIfSignalled(pending);
      continue;
    }
    if (got < 0) {
      int err = errno;
      fail(readErrorNumber(err), target, err);
    }
    if (got == 0) return;
    const char* data = buffer.data();
    auto left = static_cast<std::size_t>(got);
    while (left > 0) {
      ssize_t written = ::write(ends.to, data, left);
      if (written < 0 && errno == EINTR) {
        endIfSignalled(pending);
        continue;
      }
      if (written <= 0) {
        int err = written < 0 ? errno : 0;
        fail(writeErrorNumber(err, false), name, err);
      }
      data += written;
      left -= static_cast<std::size_t>(written);
    }
  }
}

}  // namespace

std::string copyOldFile(const std::string& target, const PendingSignal& pending) {
  UniqueFd from(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!from.valid()) {
    int err = errno;
    if (err == ENOENT) return {};
    fail(openErrorNumber(err, true), target, err);
  }
  struct stat old;
  if (::fstat(from.get(), &old) != 0) {
    int err = errno;
    fail(readErrorNumber(err), target, err);
  }
  for (int attempt = 0;; ++attempt) {
    std::string name = randomHiddenName(target);
    UniqueFd to(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!to.valid()) {
      int err = errno;
      if (err == EEXIST && attempt < kNameAttempts) continue;
      fail(createErrorNumber(err), name, err);
    }
    try {
      copyBytes({.from = from.get(), .to = to.get()}, target, name, pending);
      if (::fchown(to.get(), old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] int ignored = ::fchown(to.get(), static_cast<uid_t>(-1), old.st_gid);
      }
      if (::fchmod(to.get(), old.st_mode & 07777) != 0) {
        int err = errno;
        fail(createErrorNumber(err), name, err);
      }
      if (::close(to.release()) != 0 && errno != EINTR) {
        int err = errno;
        fail(writeErrorNumber(err, false), name, err);
      }
    } catch (...) {
      to.reset();
      ::unlink(name.c_str());
      throw;
    }
    return name;
  }
}

std::string keepOldFile(const std::string& target, const PendingSignal& pending) {
  for (int attempt = 0;; ++attempt) {
    std::string name = randomHiddenName(target);
    if (::link(target.c_str(), name.c_str()) == 0) return name;
    int err = errno;
    // Attempts 0 to 99 may draw again; the 101st clash is reported.
    if (err == EEXIST && attempt < kNameAttempts) continue;
    // Nothing there (any more): there is nothing to keep.
    if (err == ENOENT) return {};
    if (linkUnavailable(err)) return copyOldFile(target, pending);
    fail(createErrorNumber(err), target, err);
  }
}

}  // namespace mervo
