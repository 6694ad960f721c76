#pragma once
// The scratch directory under the names the history's tests use.

#include <string>

#include "testing/scratch_directory.h"

namespace mervo {

class ScratchFolder {
 public:
  std::string path() const { return dir_.path(); }
  std::string file(const std::string& name) const { return dir_.path(name); }
  void write(const std::string& name, const std::string& bytes) const { dir_.put(name, bytes); }
  std::string read(const std::string& name) const { return dir_.get(name); }

 private:
  ScratchDirectory dir_;
};

}  // namespace mervo
