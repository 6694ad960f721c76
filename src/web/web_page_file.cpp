#include "web/web_page_file.h"

#include "settings/named_output.h"

namespace mervo {

void writeWebPage(FileSystem& fs, const WebSettings& settings, std::string_view bytes) {
  replaceNamedFile(fs, settings.page, PathRole::Page, "web page ", bytes);
}

void writeJsonCopy(FileSystem& fs, const WebSettings& settings, std::string_view bytes) {
  replaceNamedFile(fs, settings.json, PathRole::JsonCopy, "JSON copy ", bytes);
}

}  // namespace mervo
