#pragma once
// For tests: a FileSystem over another one that numbers every operation the
// program makes on it and makes chosen operations fail the way the
// operating system would, with an errno that the real mapping turns into
// the program's error number: the one way faults are injected, over the
// memory file system or the real one alike.

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/run_error.h"
#include "files/file_errors.h"
#include "files/file_system.h"

namespace mervo {

// Every step at which a file operation can fail.
enum class FileOp {
  fileLength,
  readFile,
  openRead,
  read,  // one read of an open input file
  changeDirectory,
  create,
  write,       // one write to an output file
  prepare,     // permissions, flush and close of an output file
  putInPlace,  // the rename over the old file, alone or in a group
  lockDirectory,
  makeDirectory,
  checkReplaceable,  // an editor's look before it opens
};

inline const char* fileOpName(FileOp op) {
  switch (op) {
    case FileOp::fileLength:
      return "fileLength";
    case FileOp::readFile:
      return "readFile";
    case FileOp::openRead:
      return "openRead";
    case FileOp::read:
      return "read";
    case FileOp::changeDirectory:
      return "changeDirectory";
    case FileOp::create:
      return "create";
    case FileOp::write:
      return "write";
    case FileOp::prepare:
      return "prepare";
    case FileOp::putInPlace:
      return "putInPlace";
    case FileOp::lockDirectory:
      return "lockDirectory";
    case FileOp::makeDirectory:
      return "makeDirectory";
    case FileOp::checkReplaceable:
      return "checkReplaceable";
  }
  return "?";
}

// The error number a failure of `op` with `err` gets from the real file
// system's mapping.
inline int injectedErrorNumber(FileOp op, int err) {
  switch (op) {
    case FileOp::fileLength:
    case FileOp::readFile:
    case FileOp::openRead:
      return openErrorNumber(err, true);
    case FileOp::read:
      return readErrorNumber(err);
    case FileOp::changeDirectory:
      return changeDirectoryErrorNumber(err);
    case FileOp::create:
    case FileOp::putInPlace:
    case FileOp::makeDirectory:
    case FileOp::checkReplaceable:
      return createErrorNumber(err);
    case FileOp::write:
    case FileOp::prepare:
      return writeErrorNumber(err, false);
    case FileOp::lockDirectory:
      return err == EWOULDBLOCK ? kPermissionDenied : changeDirectoryErrorNumber(err);
  }
  return kIllegalCall;
}

struct FileOpRecord {
  FileOp op;
  std::string path;   // as the program named it
  std::string bytes;  // what a write handed over
};

struct Fault {
  int err;
  int number;  // the error number the program must report
};

// The ways each step fails on a real system, with the error number each
// must give.
inline std::vector<Fault> faultsOf(FileOp op) {
  switch (op) {
    case FileOp::fileLength:
    case FileOp::readFile:
    case FileOp::openRead:
      return {{ENOENT, kFileNotFound},
              {EACCES, kPathFileAccessError},
              {EBUSY, kPermissionDenied},
              {EIO, kFileNotFound}};
    case FileOp::read:
      return {{EIO, kDeviceIoError}};
    case FileOp::changeDirectory:
      return {{ENOENT, kPathNotFound}, {ENOTDIR, kPathNotFound}, {EACCES, kPathFileAccessError}};
    case FileOp::create:
      return {{ENOENT, kPathNotFound},    {EACCES, kPathFileAccessError}, {EROFS, kPathFileAccessError},
              {EBUSY, kPermissionDenied}, {ENOSPC, kTooManyFiles},        {EMFILE, kTooManyFiles},
              {EIO, kDeviceIoError}};
    case FileOp::write:
      return {{ENOSPC, kDiskFull}, {EDQUOT, kDiskFull}, {EIO, kDeviceIoError}};
    case FileOp::prepare:
      return {{ENOSPC, kDiskFull}, {EIO, kDeviceIoError}};
    case FileOp::putInPlace:
      return {{EACCES, kPathFileAccessError}, {EROFS, kPathFileAccessError}, {EBUSY, kPermissionDenied},
              {ENOENT, kPathNotFound},        {ENOSPC, kTooManyFiles},       {EIO, kDeviceIoError}};
    case FileOp::lockDirectory:
      return {{EWOULDBLOCK, kPermissionDenied}};  // another run kept it past the wait
    case FileOp::makeDirectory:
      return {{EACCES, kPathFileAccessError}, {ENOSPC, kTooManyFiles}, {EIO, kDeviceIoError}};
    case FileOp::checkReplaceable:
      return {{EACCES, kPathFileAccessError}, {EROFS, kPathFileAccessError}};
  }
  return {};
}

struct FaultCase {
  std::size_t index;  // of the operation that fails
  FileOpRecord operation;
  Fault fault;
};

// Every operation of a clean run with every way it can fail.
inline std::vector<FaultCase> everyFault(const std::vector<FileOpRecord>& clean) {
  std::vector<FaultCase> cases;
  for (std::size_t i = 0; i < clean.size(); ++i) {
    for (const Fault& fault : faultsOf(clean[i].op)) cases.push_back({i, clean[i], fault});
  }
  return cases;
}

inline std::string describe(const FaultCase& c) {
  return "operation " + std::to_string(c.index) + ": " + fileOpName(c.operation.op) + " " + c.operation.path +
         ", errno " + std::to_string(c.fault.err) + " (" + std::strerror(c.fault.err) + ")";
}

class FaultInjectingFileSystem : public FileSystem {
 public:
  explicit FaultInjectingFileSystem(FileSystem& inner) : inner_(inner) {}

  // Operation `index` (counted from 0) fails with `err`; it does nothing on
  // the file system below.
  void failAt(std::size_t index, int err) { fault_ = {index, err}; }
  // Every `op` on `path` (named as the program names it) fails with `err`.
  void failOn(FileOp op, const std::string& path, int err) { pathFaults_[{op, path}] = err; }
  // Once `bytes` more bytes have been written to any file, writes fail with
  // ENOSPC, the one that does not fit included: a disk that fills up.
  void diskFullAfter(std::uint64_t bytes) { spaceLeft_ = bytes; }
  // Every operation so far, the failing one included.
  const std::vector<FileOpRecord>& operations() const { return operations_; }

  // Counts one operation; throws when it is the one to fail.
  void step(FileOp op, const std::string& path, std::string_view bytes = {}) {
    operations_.push_back({op, path, std::string(bytes)});
    if (fault_ && fault_->first == operations_.size() - 1) fail(op, path, fault_->second);
    if (auto it = pathFaults_.find({op, path}); it != pathFaults_.end()) fail(op, path, it->second);
    if (op == FileOp::write && spaceLeft_) {
      if (*spaceLeft_ < bytes.size()) {
        spaceLeft_ = 0;
        fail(op, path, ENOSPC);
      }
      *spaceLeft_ -= bytes.size();
    }
  }

  std::uint64_t fileLength(const std::string& path) override {
    step(FileOp::fileLength, path);
    return inner_.fileLength(path);
  }
  std::string readFile(const std::string& path) override {
    step(FileOp::readFile, path);
    return inner_.readFile(path);
  }
  std::unique_ptr<InputFile> openRead(const std::string& path) override {
    step(FileOp::openRead, path);
    return std::make_unique<Input>(*this, inner_.openRead(path), path);
  }
  std::unique_ptr<OutputFile> create(const std::string& path) override {
    step(FileOp::create, path);
    return std::make_unique<Output>(*this, inner_.create(path), path);
  }
  void checkReplaceable(const std::string& path) override {
    step(FileOp::checkReplaceable, path);
    inner_.checkReplaceable(path);
  }
  // Not an operation: it never fails.
  std::optional<std::uint32_t> permissionBits(const std::string& path) noexcept override {
    return inner_.permissionBits(path);
  }
  void changeDirectory(const std::string& path) override {
    step(FileOp::changeDirectory, path);
    inner_.changeDirectory(path);
  }
  void makeDirectory(const std::string& path) override {
    step(FileOp::makeDirectory, path);
    inner_.makeDirectory(path);
  }
  std::vector<std::string> listDirectory(const std::string& path) override {
    return inner_.listDirectory(path);
  }
  std::unique_ptr<DirectoryLock> lockDirectory(const std::string& path) override {
    step(FileOp::lockDirectory, path);
    return inner_.lockDirectory(path);
  }
  // Not an operation of its own: it never fails.
  void removeLeftovers(const std::string& path) noexcept override { inner_.removeLeftovers(path); }
  // Not an operation either: words name the file as the disk below spells it.
  std::string foundName(const std::string& path) override { return inner_.foundName(path); }
  std::string newFileName(const std::string& path) override { return inner_.newFileName(path); }
  // Nor these: they never fail.
  std::optional<FileIdentity> fileIdentity(const std::string& path) override {
    return inner_.fileIdentity(path);
  }
  std::string resolvedPath(const std::string& path) override { return inner_.resolvedPath(path); }
  void checkOutputLinks(const std::string& path) override { inner_.checkOutputLinks(path); }

 private:
  class Input : public InputFile {
   public:
    Input(FaultInjectingFileSystem& fs, std::unique_ptr<InputFile> inner, std::string path)
        : fs_(fs), inner_(std::move(inner)), path_(std::move(path)) {}
    std::size_t read(char* buffer, std::size_t size) override {
      fs_.step(FileOp::read, path_);
      return inner_->read(buffer, size);
    }

   private:
    FaultInjectingFileSystem& fs_;
    std::unique_ptr<InputFile> inner_;
    std::string path_;
  };

  // A failed step drops the file below at once, as the real one removes its
  // temporary file, and every later step fails the same way.
  class Output : public OutputFile {
   public:
    Output(FaultInjectingFileSystem& fs, std::unique_ptr<OutputFile> inner, std::string path)
        : fs_(fs), inner_(std::move(inner)), path_(std::move(path)) {}
    void write(std::string_view bytes) override {
      guarded(FileOp::write, bytes, [&] { inner_->write(bytes); });
    }
    void prepare() override {
      if (prepared_) return;
      guarded(FileOp::prepare, {}, [&] { inner_->prepare(); });
      prepared_ = true;
    }
    void commit() override {
      prepare();
      if (placed_) return;
      guarded(FileOp::putInPlace, {}, [&] { inner_->commit(); });
      placed_ = true;
    }
    void putInPlace() override {
      prepare();
      if (placed_) return;
      guarded(FileOp::putInPlace, {}, [&] { inner_->putInPlace(); });
      placed_ = true;
    }
    void takeBack() noexcept override {
      if (inner_) inner_->takeBack();
    }
    void release() noexcept override {
      if (inner_) inner_->release();
    }
    std::string placedDirectory() const override {
      return inner_ ? inner_->placedDirectory() : std::string();
    }
    void syncPlacement() noexcept override {
      if (inner_) inner_->syncPlacement();
    }

   private:
    template <typename Action>
    void guarded(FileOp op, std::string_view bytes, Action&& action) {
      if (failure_) throw *failure_;
      try {
        fs_.step(op, path_, bytes);
        action();
      } catch (const RunError& error) {
        failure_ = error;
        inner_.reset();
        throw;
      }
    }

    FaultInjectingFileSystem& fs_;
    std::unique_ptr<OutputFile> inner_;
    std::string path_;
    std::optional<RunError> failure_;
    bool prepared_ = false;
    bool placed_ = false;
  };

  [[noreturn]] static void fail(FileOp op, const std::string& path, int err) {
    throw RunError(injectedErrorNumber(op, err),
                   path + ": injected " + fileOpName(op) + " failure: " + std::strerror(err),
                   FailureFacts{path, err});
  }

  FileSystem& inner_;
  std::optional<std::pair<std::size_t, int>> fault_;
  std::map<std::pair<FileOp, std::string>, int> pathFaults_;
  std::optional<std::uint64_t> spaceLeft_;
  std::vector<FileOpRecord> operations_;
};

}  // namespace mervo
