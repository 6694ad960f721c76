/*
 * Refuses a DOS path before the file system is asked, because on Linux a name such as C:\TORNADO
 * is a legal relative name; the rest is passed to changeDirectory with the Tornado directory's
 * role attached to the call.
 */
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
    throw RunError(
        kPathNotFound, tornadoPath + ": a DOS path",
        FailureFacts{.path = tornadoPath,
                     .words = "Line 1 of " + fs.foundName(kSetupFileName) + " holds \"" + tornadoPath +
                              "\", a DOS path. It must name the Tornado directory as Linux sees it, "
                              "such as /srv/tornado (the directory that holds users.tor); change it "
                              "with mervo SETUP.",
                     .role = PathRole::TornadoDirectory});
  }
  inRole(PathRole::TornadoDirectory, [&] { fs.changeDirectory(tornadoPath); });
}

}  // namespace mervo
