#pragma once
// For the tests of the real file system: a fresh directory under /tmp,
// removed with everything in it afterwards, and small helpers that touch
// files without going through the code under test.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "testing/run_error_checks.h"

namespace mervo {

class ScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/mervo-fs-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
    startDirectory_ = std::filesystem::current_path();
    umask_ = ::umask(022);
  }
  void TearDown() override {
    ::umask(umask_);
    std::filesystem::current_path(startDirectory_);
    std::filesystem::remove_all(dir_);
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  void put(const std::string& name, const std::string& bytes) {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string get(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  void makeDirectory(const std::string& name) { std::filesystem::create_directories(path(name)); }
  mode_t modeOf(const std::string& name) const {
    struct stat info {};
    ::lstat(path(name).c_str(), &info);
    return info.st_mode & 07777;
  }
  // The names in a directory of the scratch area ("" for its top).
  std::set<std::string> entries(const std::string& sub = "") const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(sub.empty() ? dir_ : path(sub))) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  static bool runningAsRoot() { return ::geteuid() == 0; }

  std::string dir_;
  std::filesystem::path startDirectory_;
  mode_t umask_ = 022;
};

}  // namespace mervo
