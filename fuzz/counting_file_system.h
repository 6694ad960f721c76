#pragma once
// The in-memory file system with a count of the files created, so that a
// run can show it began no output file at all.

#include <memory>
#include <string>

#include "testing/memory_file_system.h"

namespace mervo::fuzz {

class CountingFileSystem : public MemoryFileSystem {
 public:
  std::unique_ptr<OutputFile> create(const std::string& path) override {
    ++creates_;
    return MemoryFileSystem::create(path);
  }
  int creates() const { return creates_; }

 private:
  int creates_ = 0;
};

}  // namespace mervo::fuzz
