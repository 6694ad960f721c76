#include "web/web_page_file.h"

#include "base/run_error.h"

namespace mervo {

void writeWebPage(FileSystem& fs, const WebSettings& settings, std::string_view bytes) {
  try {
    replaceFile(fs, settings.page, bytes);
  } catch (const RunError& error) {
    // The page is named as mervo.ini writes it, and its words say what the
    // failure means for the lists, whatever the file system said.
    throw RunError(
        error.number(), "web page " + settings.page,
        FailureFacts{
            .path = settings.page, .systemError = error.facts().systemError, .role = PathRole::Page});
  }
}

}  // namespace mervo
