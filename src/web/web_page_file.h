#pragma once
// Puts the web page and its JSON copy in place once the list files are.

#include <string_view>

#include "files/file_system.h"
#include "web/web_settings.h"

namespace mervo {

// Replaces the page atomically with `bytes`. A failure keeps the file
// system's error number and says, in its words, that the lists are current
// all the same: they were committed before.
void writeWebPage(FileSystem& fs, const WebSettings& settings, std::string_view bytes);

// The same for the page's JSON copy, `settings.json`.
void writeJsonCopy(FileSystem& fs, const WebSettings& settings, std::string_view bytes);

}  // namespace mervo
