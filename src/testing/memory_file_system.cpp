#include "testing/memory_file_system.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/run_error.h"
#include "files/file_errors.h"
#include "files/file_paths.h"

namespace mervo {

namespace {

// Owns a copy of the bytes taken at opening, so replacing or removing the file later does not
// disturb a reader.
class MemoryInputFile : public InputFile {
 public:
  explicit MemoryInputFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t read(char* buffer, std::size_t size) override {
    // pos_ never passes the end, so the subtraction cannot wrap. Ten bytes read with a size of 4
    // come as 4, 4, 2 and then 0, which marks the end.
    std::size_t n = std::min(size, bytes_.size() - pos_);
    std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

// Moves through its stages in one direction: writing, prepared, then placed by putInPlace() or
// finished by commit(). A placed file becomes finished through release(), takeBack() or the
// destructor.
class MemoryOutputFile : public OutputFile {
 public:
  MemoryOutputFile(MemoryFileSystem& fs, std::string path, std::string temporary)
      : fs_(fs), path_(std::move(path)), temporary_(std::move(temporary)) {
    // Makes the entry at once, so an output that is never written to still places an empty file.
    fs_.files_[temporary_];
    ++fs_.openOutputs_;
  }
  ~MemoryOutputFile() override {
    // A file placed and not taken back stays when the output goes away; one never placed loses its
    // temporary bytes, and the target is left untouched.
    release();
    discard();
  }
  void write(std::string_view bytes) override {
    checkUsable();
    // Stage prepared refuses further bytes, though the file is not yet in place.
    if (stage_ != Stage::writing) throw RunError(kIllegalCall, path_ + ": already closed");
    fs_.files_[temporary_].append(bytes);
  }
  void prepare() override {
    checkUsable();
    if (stage_ != Stage::writing) return;
    stage_ = Stage::prepared;
  }
  void commit() override {
    // After putInPlace() this only drops the kept old bytes and ends; in the earlier stages
    // release() does nothing and the move follows.
    release();
    if (stage_ == Stage::finished) return;
    prepare();
    moveIntoPlace(false);
    stage_ = Stage::finished;
  }
  void putInPlace() override {
    if (stage_ == Stage::placed || stage_ == Stage::finished) return;
    prepare();
    moveIntoPlace(true);
    stage_ = Stage::placed;
  }
  void takeBack() noexcept override {
    if (stage_ != Stage::placed) return;
    stage_ = Stage::finished;
    // No kept name means there was no file before the placement, so undoing it removes the file.
    if (kept_.empty()) {
      fs_.files_.erase(path_);
      return;
    }
    fs_.files_[path_] = std::move(fs_.files_[kept_]);
    fs_.files_.erase(kept_);
    // Restoring the old bytes is recorded as a placement too, just like the move that it undoes.
    fs_.placed(path_);
  }
  void release() noexcept override {
    if (stage_ != Stage::placed) return;
    stage_ = Stage::finished;
    // Once the old bytes are gone takeBack() has no effect, since the stage is finished.
    if (!kept_.empty()) fs_.files_.erase(kept_);
  }

 private:
  enum class Stage { writing, prepared, placed, finished };

  void checkUsable() {
    if (stage_ == Stage::placed || stage_ == Stage::finished) {
      throw RunError(kIllegalCall, path_ + ": already committed");
    }
  }
  void moveIntoPlace(bool keepOld) {
    // The old bytes are copied aside before the target is overwritten; commit() passes false
    // because it offers no way back.
    if (auto old = fs_.files_.find(path_); keepOld && old != fs_.files_.end()) {
      kept_ = fs_.hiddenName(path_, "old");
      fs_.files_[kept_] = old->second;
    }
    fs_.files_[path_] = std::move(fs_.files_[temporary_]);
    fs_.placed(path_);
    discard();
  }
  void discard() {
    // The cleared name makes a second call harmless, so openOutputs_ goes down once for each
    // output although both the move and the destructor come here.
    if (temporary_.empty()) return;
    fs_.files_.erase(temporary_);
    temporary_.clear();
    --fs_.openOutputs_;
  }

  MemoryFileSystem& fs_;
  std::string path_;
  std::string temporary_;
  std::string kept_;
  Stage stage_ = Stage::writing;
};

class MemoryDirectoryLock : public DirectoryLock {
 public:
  MemoryDirectoryLock(MemoryFileSystem& fs, std::string directory)
      : fs_(fs), directory_(std::move(directory)) {
    // The path stays in the set for as long as this object lives; lockDirectory() looks there
    // before it makes another.
    fs_.lockedDirectories_.insert(directory_);
  }
  ~MemoryDirectoryLock() override { fs_.lockedDirectories_.erase(directory_); }

 private:
  MemoryFileSystem& fs_;
  std::string directory_;
};

MemoryFileSystem::MemoryFileSystem() {
  directories_.insert("/");
}

// The tree in memory has no links: ".." folds away.
std::string MemoryFileSystem::resolve(const std::string& path) const {
  return normalPath(joinPath(cwd_, path));
}

void MemoryFileSystem::addDirectory(const std::string& path) {
  // Climbs until it meets a directory already known. With only "/a" there, "/a/b/c" adds "/a/b/c"
  // and "/a/b" and stops at "/a". This relies on every known directory having its parents in the
  // set.
  std::string dir = resolve(path);
  while (directories_.insert(dir).second && dir != "/") dir = parentDirectory(dir);
}

std::optional<std::uint32_t> MemoryFileSystem::permissionBits(const std::string& path) noexcept {
  const std::string absolute = resolve(path);
  if (files_.count(absolute) == 0) return std::nullopt;
  const auto it = permissions_.find(absolute);
  // A file without bits of its own counts as 0644; no value at all means there is no such file.
  return it == permissions_.end() ? 0644u : it->second;
}

void MemoryFileSystem::addFile(const std::string& path, std::string bytes) {
  std::string absolute = resolve(path);
  addDirectory(parentDirectory(absolute));
  files_[absolute] = std::move(bytes);
  placed(absolute);
}

std::optional<FileIdentity> MemoryFileSystem::fileIdentity(const std::string& path) {
  const std::string absolute = resolve(path);
  auto file = files_.find(absolute);
  if (file == files_.end()) return std::nullopt;
  const std::uint64_t placement = placements_[absolute];
  // The placement number fills two fields, so a file replaced by one of equal size still differs
  // once its number has changed.
  return FileIdentity{1, placement, file->second.size(), static_cast<std::int64_t>(placement), 0};
}

bool MemoryFileSystem::exists(const std::string& path) const {
  return files_.count(resolve(path)) > 0;
}

std::string MemoryFileSystem::contents(const std::string& path) const {
  auto it = files_.find(resolve(path));
  // A missing file and an empty one both give an empty string; exists() tells them apart.
  return it == files_.end() ? std::string() : it->second;
}

std::string MemoryFileSystem::hiddenName(const std::string& absolute, const char* kind) {
  // The counter is cut to three digits and padded: 7 gives ".a.txt.tmp007" for "a.txt", and 1000
  // wraps round to "000".
  std::string number = std::to_string(++hiddenNames_ % 1000);
  return joinPath(parentDirectory(absolute),
                  "." + baseName(absolute) + "." + kind + std::string(3 - number.size(), '0') + number);
}

const std::string& MemoryFileSystem::openForReading(const std::string& path) {
  std::string absolute = resolve(path);
  if (!directories_.count(parentDirectory(absolute)))
    throw RunError(kPathNotFound, path, FailureFacts{path, ENOENT});
  // As the real one: a directory where a file should be is refused.
  if (directories_.count(absolute)) throw RunError(kPathFileAccessError, path, FailureFacts{path, EISDIR});
  auto it = files_.find(absolute);
  if (it == files_.end()) throw RunError(kFileNotFound, path, FailureFacts{path, ENOENT});
  return it->second;
}

std::uint64_t MemoryFileSystem::fileLength(const std::string& path) {
  return openForReading(path).size();
}

std::string MemoryFileSystem::readFile(const std::string& path) {
  const std::string& bytes = openForReading(path);
  // The limit holds for reading a file whole; fileLength() and openRead() do not apply it.
  if (bytes.size() > kMaxWholeFileBytes) throw fileTooLargeError(path, resolve(path), kMaxWholeFileBytes);
  return bytes;
}

std::unique_ptr<InputFile> MemoryFileSystem::openRead(const std::string& path) {
  return std::make_unique<MemoryInputFile>(openForReading(path));
}

std::unique_ptr<OutputFile> MemoryFileSystem::create(const std::string& path) {
  std::string absolute = resolve(path);
  if (!directories_.count(parentDirectory(absolute)))
    throw RunError(kPathNotFound, path, FailureFacts{path, ENOENT});
  if (directories_.count(absolute)) throw RunError(kPathFileAccessError, path, FailureFacts{path, EISDIR});
  return std::make_unique<MemoryOutputFile>(*this, absolute, hiddenName(absolute, "tmp"));
}

void MemoryFileSystem::makeDirectory(const std::string& path) {
  std::string absolute = resolve(path);
  if (directories_.count(absolute)) return;
  if (!directories_.count(parentDirectory(absolute)))
    throw RunError(kPathNotFound, path, FailureFacts{path, ENOENT});
  if (files_.count(absolute)) throw RunError(kPathFileAccessError, path, FailureFacts{path, EEXIST});
  directories_.insert(absolute);
}

void MemoryFileSystem::changeDirectory(const std::string& path) {
  if (path.empty()) throw RunError(kPathNotFound, path, FailureFacts{path, ENOENT});
  std::string absolute = resolve(path);
  if (!directories_.count(absolute)) throw RunError(kPathNotFound, path, FailureFacts{path, ENOENT});
  cwd_ = absolute;
}

std::vector<std::string> MemoryFileSystem::listDirectory(const std::string& path) {
  std::string absolute = resolve(path);
  if (!directories_.count(absolute)) throw RunError(kPathNotFound, path, FailureFacts{path, ENOENT});
  std::vector<std::string> names;
  auto addChild = [&](const std::string& entry) {
    if (entry != absolute && parentDirectory(entry) == absolute) names.push_back(baseName(entry));
  };
  for (const auto& [entry, bytes] : files_) addChild(entry);
  for (const auto& entry : directories_) addChild(entry);
  return names;
}

std::unique_ptr<DirectoryLock> MemoryFileSystem::lockDirectory(const std::string& path) {
  std::string absolute = resolve(path);
  if (!directories_.count(absolute)) throw RunError(kPathNotFound, path);
  // A held directory is refused at once, without waiting for the lock to be let go.
  if (lockedDirectories_.count(absolute)) throw directoryBusyError(path, absolute, 0);
  return std::make_unique<MemoryDirectoryLock>(*this, absolute);
}

void MemoryFileSystem::removeLeftovers(const std::string& path) noexcept {
  std::string absolute = resolve(path);
  std::string parent = parentDirectory(absolute);
  for (auto it = files_.begin(); it != files_.end();) {
    const std::string& entry = it->first;
    bool leftover = parentDirectory(entry) == parent && isHiddenNameOf(baseName(entry), absolute);
    // erase() returns the next entry, which keeps the loop valid after a removal.
    it = leftover ? files_.erase(it) : std::next(it);
  }
}

}  // namespace mervo
