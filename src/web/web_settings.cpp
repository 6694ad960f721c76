#include "web/web_settings.h"

#include "base/run_error.h"
#include "files/file_paths.h"
#include "settings/mervo_ini.h"

namespace mervo {

namespace {

void checkIsFile(const IniSetting& setting) {
  if (!setting.value.empty() && setting.value.back() == '/') {
    refuseIniLine(kMervoIniFileName, setting.line,
                  setting.key == "page"
                      ? "page must name the HTML file to write, such as /var/www/bbs/top10.html"
                      : "json must name the JSON file to write, such as /var/www/bbs/top10.json");
  }
}

void checkDirectoryOf(const WebOutput& output, FileSystem& fs) {
  const std::string directory = parentDirectory(output.path);
  try {
    fs.listDirectory(directory);
  } catch (const RunError& error) {
    // Words of the file system's own say more than these.
    if (!error.facts().words.empty()) throw;
    const std::string key = output.key;
    const std::string words = "The " + std::string(output.what) + "'s directory " + directory + " (" + key +
                              " in mervo.ini) does not exist or cannot be read; create it or correct " + key +
                              ". No list file was changed.";
    throw RunError(error.number(), words,
                   FailureFacts{.path = directory, .systemError = error.facts().systemError, .words = words});
  }
}

}  // namespace

std::optional<WebSettings> parseWebSettings(std::span<const IniSetting> settings) {
  WebSettings web;
  const IniSetting* json = nullptr;
  for (const IniSetting& setting : settings) {
    if (setting.key == "json") json = &setting;
    if (setting.key == "page" || setting.key == "json") checkIsFile(setting);
    if (setting.key == "page") web.page = setting.value;
    if (setting.key == "json") web.json = setting.value;
    if (setting.key == "title") web.title = setting.value;
    if (setting.key == "codepage") web.codePageName = setting.value;
  }
  // The code page is checked even without a page: a wrong one should not
  // wait until the day the page is switched on.
  web.codePage = CodePage::named(web.codePageName);
  if (web.page.empty()) {
    if (json && !json->value.empty())
      refuseIniLine(kMervoIniFileName, json->line,
                    "json is a copy of the page's figures; it needs a page too");
    return std::nullopt;
  }
  return web;
}

std::vector<WebOutput> webOutputs(const WebSettings& settings) {
  std::vector<WebOutput> outputs = {{settings.page, "page", "web page", PathRole::Page}};
  // The words name the JSON file whole; the roles have none of its own.
  if (!settings.json.empty()) outputs.push_back({settings.json, "json", "JSON file", PathRole::None});
  return outputs;
}

void checkPageDirectory(const WebSettings& settings, FileSystem& fs) {
  for (const WebOutput& output : webOutputs(settings)) checkDirectoryOf(output, fs);
}

}  // namespace mervo
