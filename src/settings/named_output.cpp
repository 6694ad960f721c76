#include "settings/named_output.h"

#include "files/file_paths.h"

namespace mervo {

void checkNamedFileDirectory(FileSystem& fs, const std::string& path, PathRole directoryRole) {
  const std::string directory = parentDirectory(path);
  try {
    fs.listDirectory(directory);
  } catch (const RunError& error) {
    // A failure of the file system's own kind says more than these.
    if (error.facts().kind != FailureKind::None) throw;
    throw RunError(
        error.number(), "directory " + directory + " of a file named in mervo.ini",
        FailureFacts{.path = directory, .systemError = error.facts().systemError, .role = directoryRole});
  }
}

void replaceNamedFile(FileSystem& fs, const std::string& path, PathRole role, std::string_view what,
                      std::string_view bytes) {
  try {
    replaceFile(fs, path, bytes);
  } catch (const RunError& error) {
    throw RunError(error.number(), std::string(what) + path,
                   FailureFacts{.path = path, .systemError = error.facts().systemError, .role = role});
  }
}

}  // namespace mervo
