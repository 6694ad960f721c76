#pragma once
// mervo.ini: whether the list run also writes a web page, where, and how.
//
//   [web]
//   page = /var/www/bbs/top10.html
//   title = Pelvane BBS
//   codepage = 437
//   json = /var/www/bbs/top10.json

#include <optional>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "files/file_system.h"
#include "web/code_page.h"

namespace mervo {

inline constexpr const char* kWebSettingsFileName = "mervo.ini";

struct WebSettings {
  // As written; a relative path starts from the Tornado directory, where
  // the list files are.
  std::string page;
  // The page's figures as JSON, beside the page or anywhere else; "" for
  // none. As written, like the page.
  std::string json;
  std::string title;  // UTF-8, or text in the board's code page
  std::string codePageName = "437";
  CodePage codePage = CodePage::named("437");
};

// The settings of `bytes`, the text of mervo.ini; none when it names no
// page (no page key, or an empty one). Checked whole even then, so that a
// misspelt "page" is told rather than never published: a key or section
// the program does not know, a key given twice, a page ending in "/", a
// code page iconv cannot convert are RunError 5 with words.
std::optional<WebSettings> parseWebSettings(std::string_view bytes);

// Reads mervo.ini from the current directory (the settings directory);
// none when there is no such file.
std::optional<WebSettings> loadWebSettings(FileSystem& fs);

// A file the web side writes: its path, its key in mervo.ini, and what the
// SysOp's words call it.
struct WebOutput {
  std::string path;
  const char* key;
  const char* what;
  PathRole role;
};

// The page, then the JSON file if asked for.
std::vector<WebOutput> webOutputs(const WebSettings& settings);

// RunError 76 (with words) when the directory the page or the JSON file
// goes into does not exist: found before anything is written rather than
// after the scan.
void checkPageDirectory(const WebSettings& settings, FileSystem& fs);

}  // namespace mervo
