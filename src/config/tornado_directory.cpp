#include "config/tornado_directory.h"

#include "base/ascii.h"
#include "base/run_error.h"
#include "config/setup_config.h"

namespace mervo {

bool isDosPath(std::string_view path) {
  if (path.find('\\') != std::string_view::npos) return true;
  // The length test keeps path[1] in bounds: "C:" passes with two characters, "1:/bbs" fails on
  // its digit.
  return path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':';
}

void enterTornadoDirectory(FileSystem& fs, const std::string& tornadoPath) {
  if (isDosPath(tornadoPath)) {
    throw RunError(kPathNotFound, tornadoPath + ": a DOS path",
                   FailureFacts{.path = tornadoPath,
                                .role = PathRole::TornadoDirectory,
                                .kind = FailureKind::DosTornadoPath,
                                .value = fs.foundName(kSetupFileName)});
  }
  inRole(PathRole::TornadoDirectory, [&] { fs.changeDirectory(tornadoPath); });
}

}  // namespace mervo
