#include "web/web_page_file.h"

#include <string>

#include "base/run_error.h"

namespace mervo {

namespace {

// `path` is named as mervo.ini writes it, and its words say what the
// failure means for the lists, whatever the file system said.
void writeWebFile(FileSystem& fs, const std::string& path, PathRole role, const char* what,
                  std::string_view bytes) {
  try {
    replaceFile(fs, path, bytes);
  } catch (const RunError& error) {
    throw RunError(error.number(), what + path,
                   FailureFacts{.path = path, .systemError = error.facts().systemError, .role = role});
  }
}

}  // namespace

void writeWebPage(FileSystem& fs, const WebSettings& settings, std::string_view bytes) {
  writeWebFile(fs, settings.page, PathRole::Page, "web page ", bytes);
}

void writeJsonCopy(FileSystem& fs, const WebSettings& settings, std::string_view bytes) {
  writeWebFile(fs, settings.json, PathRole::JsonCopy, "JSON copy ", bytes);
}

}  // namespace mervo
