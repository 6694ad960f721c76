#include "web/web_settings.h"

#include <cerrno>
#include <set>

#include "base/run_error.h"
#include "web/ini_file.h"

namespace mervo {

namespace {

constexpr const char* kKeys[] = {"page", "title", "codepage", "json"};

std::string checkSetting(const IniSetting& setting, std::set<std::string>& seen) {
  if (setting.section != "web") {
    return setting.section.empty()
               ? "\"" + setting.key + "\" stands before the [web] heading"
               : "section [" + setting.section + "] is not one mervo knows; it reads [web] only";
  }
  bool known = false;
  for (const char* key : kKeys) known = known || setting.key == key;
  if (!known)
    return "\"" + setting.key + "\" is not a setting mervo knows; [web] has page, title, codepage and json";
  if (!seen.insert(setting.key).second) {
    return setting.key +
           " is given a second time (a line that starts with a blank continues the line before it)";
  }
  if (setting.key == "page" && !setting.value.empty() && setting.value.back() == '/')
    return "page must name the HTML file to write, such as /var/www/bbs/top10.html";
  if (setting.key == "json" && !setting.value.empty() && setting.value.back() == '/')
    return "json must name the JSON file to write, such as /var/www/bbs/top10.json";
  return {};
}

std::string parentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::optional<WebSettings> parseWebSettings(std::string_view bytes) {
  std::set<std::string> seen;
  const auto settings = readIniSettings(bytes, kWebSettingsFileName, [&seen](const IniSetting& setting) {
    return checkSetting(setting, seen);
  });
  WebSettings web;
  for (const IniSetting& setting : settings) {
    if (setting.key == "page") web.page = setting.value;
    if (setting.key == "title") web.title = setting.value;
    if (setting.key == "codepage") web.codePageName = setting.value;
    if (setting.key == "json") web.json = setting.value;
  }
  // The code page is checked even without a page: a wrong one should not
  // wait until the day the page is switched on.
  web.codePage = CodePage::named(web.codePageName);
  if (web.page.empty()) return std::nullopt;
  return web;
}

std::optional<WebSettings> loadWebSettings(FileSystem& fs) {
  std::string bytes;
  try {
    bytes = fs.readFile(kWebSettingsFileName);
  } catch (const RunError& error) {
    // The file is optional; a read that failed for another reason is told.
    const int system = error.facts().systemError;
    if (error.number() == kFileNotFound && (system == 0 || system == ENOENT)) return std::nullopt;
    throw;
  }
  return parseWebSettings(bytes);
}

void checkPageDirectory(const WebSettings& settings, FileSystem& fs) {
  for (const WebOutput& output : webOutputs(settings)) {
    const std::string directory = parentOf(output.path);
    try {
      fs.listDirectory(directory);
    } catch (const RunError& error) {
      // Words of the file system's own (two spellings of the directory) say
      // more than these.
      if (!error.facts().words.empty()) throw;
      const std::string words = "The " + std::string(output.what) + "'s directory " + directory + " (" +
                                output.key +
                                " in mervo.ini) does not exist or cannot be read; create it or correct " +
                                output.key + ". No list file was changed.";
      throw RunError(error.number(), words, FailureFacts{directory, error.facts().systemError, words});
    }
  }
}

std::vector<WebOutput> webOutputs(const WebSettings& settings) {
  std::vector<WebOutput> outputs = {{settings.page, "page", "web page", PathRole::Page}};
  // The words name the JSON file whole; the roles have none of its own.
  if (!settings.json.empty()) outputs.push_back({settings.json, "json", "JSON file", PathRole::None});
  return outputs;
}

}  // namespace mervo
