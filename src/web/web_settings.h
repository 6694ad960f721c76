#pragma once
// The [web] section of mervo.ini: whether the list run also writes a web
// page, where, and how.
//
//   [web]
//   page = /var/www/bbs/top10.html
//   json = /var/www/bbs/top10.json
//   title = Pelvane BBS
//   codepage = 437

#include <optional>
#include <span>
#include <string>

#include "files/file_system.h"
#include "settings/ini_file.h"
#include "settings/mervo_ini.h"
#include "web/code_page.h"

namespace mervo {

struct WebSettings {
  // As written, and used exactly so: the page and its JSON copy live in the
  // web's tree, where case matters. A relative path starts from the Tornado
  // directory, where the list files are.
  std::string page;
  std::string json;   // "" for none
  std::string title;  // UTF-8, or text in the board's code page
  std::string codePageName = "437";
  CodePage codePage = CodePage::named("437");
};

// The settings of [web] (each key known and given once, see
// settings/mervo_ini.h); none when they name no page (no page key, or an
// empty one). Checked whole even then, so that a wrong setting is told
// rather than found on the day the page is switched on: a page or json
// ending in "/", a json without a page, or a code page iconv cannot
// convert, are RunError 5 with words.
std::optional<WebSettings> parseWebSettings(std::span<const IniSetting> settings,
                                            const std::string& fileName = kMervoIniFileName);

// RunError 76 (with words) when the directory the page or the JSON file
// goes into does not exist: found before anything is written rather than
// after the scan. `fs` takes the paths exactly as written.
void checkPageDirectory(const WebSettings& settings, FileSystem& fs);

}  // namespace mervo
