#include "web/web_settings.h"

#include "base/run_error.h"
#include "settings/mervo_ini.h"
#include "settings/named_output.h"

namespace mervo {

namespace {

void checkIsFile(const IniSetting& setting, const std::string& fileName) {
  if (!setting.value.empty() && setting.value.back() == '/') {
    refuseIniLine(fileName, setting.line,
                  setting.key == "page"
                      ? "page must name the HTML file to write, such as /var/www/bbs/top10.html"
                      : "json must name the JSON file to write, such as /var/www/bbs/top10.json");
  }
}

}  // namespace

std::optional<WebSettings> parseWebSettings(std::span<const IniSetting> settings,
                                            const std::string& fileName) {
  WebSettings web;
  const IniSetting* json = nullptr;
  for (const IniSetting& setting : settings) {
    if (setting.key == "json") json = &setting;
    if (setting.key == "page" || setting.key == "json") checkIsFile(setting, fileName);
    if (setting.key == "page") web.page = setting.value;
    if (setting.key == "json") web.json = setting.value;
    if (setting.key == "title") web.title = setting.value;
    if (setting.key == "codepage") web.codePageName = setting.value;
  }
  // The code page is checked even without a page: a wrong one should not
  // wait until the day the page is switched on.
  web.codePage = CodePage::named(web.codePageName, fileName);
  if (web.page.empty()) {
    if (json && !json->value.empty())
      refuseIniLine(fileName, json->line, "json is a copy of the page's figures; it needs a page too");
    return std::nullopt;
  }
  return web;
}

void checkPageDirectory(const WebSettings& settings, FileSystem& fs) {
  checkNamedFileDirectory(fs, settings.page, PathRole::PageDirectory);
  if (!settings.json.empty()) checkNamedFileDirectory(fs, settings.json, PathRole::JsonDirectory);
}

}  // namespace mervo
