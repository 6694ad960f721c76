#pragma once
// The file system as the program sees it: whole small files, large
// sequential reads, atomically replaced output files and the current
// directory. Every failure is a RunError with the program's error number.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace mervo {

// A file opened for reading, read front to back.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Fills up to `size` bytes; returns how many, 0 only at the end of the file.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// A file being written. Bytes go to a temporary file beside the target;
// commit() flushes it and renames it over the target, keeping the old
// file's permission bits. Destroying it uncommitted removes the temporary
// file and leaves the old file as it was. write() goes straight to the
// file (no buffering here): callers hand over their bytes in large pieces.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void commit() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opening for reading fails with 76 (missing directory), 75 or 70
  // (refused), otherwise 53.
  virtual std::uint64_t fileLength(const std::string& path) = 0;
  virtual std::string readFile(const std::string& path) = 0;
  virtual std::unique_ptr<InputFile> openRead(const std::string& path) = 0;
  // Creating fails with 76 (missing directory), 75 or 70 (refused), 67 (no
  // room for an entry); writing short gives 61 (57 on a character device).
  virtual std::unique_ptr<OutputFile> create(const std::string& path) = 0;
  // Fails with 75 when refused, otherwise 76.
  virtual void changeDirectory(const std::string& path) = 0;
};

// Writes `bytes` as the whole new content of `path`, atomically.
inline void replaceFile(FileSystem& fs, const std::string& path, std::string_view bytes) {
  auto file = fs.create(path);
  file->write(bytes);
  file->commit();
}

}  // namespace mervo
