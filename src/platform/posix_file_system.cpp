#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/run_error.h"
#include "files/file_errors.h"
#include "files/file_paths.h"
#include "platform/posix_fd.h"

namespace mervo {

namespace {

constexpr std::size_t kMaxRead = std::size_t{1} << 30;
constexpr std::size_t kReadChunk = 64 * 1024;

std::string describe(const std::string& path, int err) {
  return path + ": " + std::strerror(err);
}

bool isDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

UniqueFd openForReading(const std::string& path) {
  int fd;
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    int err = errno;
    throw RunError(openErrorNumber(err, isDirectory(parentDirectory(path))), describe(path, err),
                   FailureFacts{path, err, {}});
  }
  UniqueFd file(fd);
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    int err = errno;
    throw RunError(openErrorNumber(err, true), describe(path, err), FailureFacts{path, err, {}});
  }
  // Linux opens a directory for reading; a file in its place is refused,
  // as a directory in place of an output file is.
  if (S_ISDIR(info.st_mode)) {
    throw RunError(openErrorNumber(EISDIR, true), describe(path, EISDIR), FailureFacts{path, EISDIR, {}});
  }
  return file;
}

// Fills `buffer` up to `size` bytes, short only at the end of the file.
std::size_t readFully(int fd, const std::string& path, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = ::read(fd, buffer + done, std::min(size - done, kMaxRead));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int err = errno;
      throw RunError(readErrorNumber(err), describe(path, err), FailureFacts{path, err, {}});
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

class PosixInputFile : public InputFile {
 public:
  PosixInputFile(UniqueFd fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}
  std::size_t read(char* buffer, std::size_t size) override {
    return readFully(fd_.get(), path_, buffer, size);
  }

 private:
  UniqueFd fd_;
  std::string path_;
};

}  // namespace

PosixFileSystem::PosixFileSystem(OutputCalls calls) : calls_(withSystemCalls(std::move(calls))) {}

std::uint64_t PosixFileSystem::fileLength(const std::string& path) {
  UniqueFd fd = openForReading(path);
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) {
    int err = errno;
    throw RunError(readErrorNumber(err), describe(path, err), FailureFacts{path, err, {}});
  }
  return S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
}

std::string PosixFileSystem::readFile(const std::string& path) {
  UniqueFd fd = openForReading(path);
  std::string bytes;
  std::size_t got;
  do {
    std::size_t start = bytes.size();
    bytes.resize(start + kReadChunk);
    got = readFully(fd.get(), path, bytes.data() + start, kReadChunk);
    bytes.resize(start + got);
  } while (got == kReadChunk);
  return bytes;
}

std::unique_ptr<InputFile> PosixFileSystem::openRead(const std::string& path) {
  return std::make_unique<PosixInputFile>(openForReading(path), path);
}

std::unique_ptr<OutputFile> PosixFileSystem::create(const std::string& path) {
  return createPosixOutputFile(path, calls_);
}

void PosixFileSystem::changeDirectory(const std::string& path) {
  if (path.empty()) throw RunError(kPathNotFound, "empty directory name", FailureFacts{path, ENOENT, {}});
  if (::chdir(path.c_str()) != 0) {
    int err = errno;
    throw RunError(changeDirectoryErrorNumber(err), describe(path, err), FailureFacts{path, err, {}});
  }
}

std::vector<std::string> PosixFileSystem::listDirectory(const std::string& path) {
  const std::string directory = path.empty() ? "." : path;
  DIR* stream = ::opendir(directory.c_str());
  if (stream == nullptr) {
    int err = errno;
    throw RunError(changeDirectoryErrorNumber(err), describe(directory, err),
                   FailureFacts{directory, err, {}});
  }
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(stream)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  int err = errno;
  ::closedir(stream);
  if (err != 0)
    throw RunError(readErrorNumber(err), describe(directory, err), FailureFacts{directory, err, {}});
  return names;
}

}  // namespace mervo
