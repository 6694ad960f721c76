#pragma once
// For tests: a fresh directory on the real disk, removed with everything in
// it when the test ends. SQLite works on real files only.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace mervo {

class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> made{0};
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
      path_ = base / ("mervo-history-" + std::to_string(std::hash<std::string>{}(base.string()) % 100000) +
                      "-" + std::to_string(made++) + "-" + std::to_string(std::rand()));
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string path() const { return path_.string(); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};

}  // namespace mervo
