#pragma once
// For the tests of the real disk: a fresh directory of its own under the
// temporary directory, removed with everything in it when the test ends,
// and small helpers that touch files without going through the code under
// test. While it lives the umask is 022 and the working directory is given
// back at its end. A test holds one, or a fixture derives from it beside
// ::testing::Test.

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace mervo {

class ScratchDirectory {
 public:
  ScratchDirectory() : startDirectory_(std::filesystem::current_path()), umask_(::umask(022)) {
    std::string name = (std::filesystem::temp_directory_path() / "mervo-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
      ::umask(umask_);
      throw std::runtime_error("no scratch directory: " + name);
    }
    dir_ = name;
  }
  ~ScratchDirectory() {
    ::umask(umask_);
    std::error_code ignored;
    std::filesystem::current_path(startDirectory_, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // The directory itself, or `name` in it.
  std::string path(const std::string& name = "") const { return name.empty() ? dir_ : dir_ + "/" + name; }

  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string get(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  void makeDirectory(const std::string& name) const { std::filesystem::create_directories(path(name)); }
  mode_t modeOf(const std::string& name) const {
    struct stat info {};
    ::lstat(path(name).c_str(), &info);
    return info.st_mode & 07777;
  }
  // The names in a directory of the scratch area ("" for its top).
  std::set<std::string> entries(const std::string& sub = "") const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path(sub))) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  static bool runningAsRoot() { return ::geteuid() == 0; }

 private:
  std::filesystem::path startDirectory_;
  mode_t umask_;
  std::string dir_;
};

}  // namespace mervo
