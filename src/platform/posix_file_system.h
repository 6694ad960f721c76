#pragma once
// The FileSystem of a POSIX system (Linux): the one place where the
// program's file access meets the operating system.

#include <memory>
#include <string>

#include "files/file_system.h"
#include "platform/posix_output_file.h"

namespace mervo {

class PosixFileSystem : public FileSystem {
 public:
  PosixFileSystem() : PosixFileSystem(OutputCalls{}) {}
  // Output files reach the disk through `calls` (empty members: the real
  // system calls).
  explicit PosixFileSystem(OutputCalls calls);

  // A directory opened for reading is refused (75).
  std::uint64_t fileLength(const std::string& path) override;
  std::string readFile(const std::string& path) override;
  std::unique_ptr<InputFile> openRead(const std::string& path) override;
  std::unique_ptr<OutputFile> create(const std::string& path) override;
  void changeDirectory(const std::string& path) override;
  std::vector<std::string> listDirectory(const std::string& path) override;

 private:
  OutputCalls calls_;
};

}  // namespace mervo
