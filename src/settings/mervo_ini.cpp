#include "settings/mervo_ini.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <utility>

#include "base/run_error.h"

namespace mervo {

namespace {

struct Section {
  std::string_view name;
  std::vector<std::string_view> keys;
};

const Section kSections[] = {
    {"web", {"page", "json", "title", "codepage"}},
    {"history", {"periods", "week_starts", "keep_days", "quiet_days", "time_zone"}},
    {"metrics", {"file"}},
};

// Joins three names as "periods, week_starts and keep_days": a comma before each name but the
// first and the last, "and" before the last.
std::string listed(const std::vector<std::string_view>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    text += i == 0 ? "" : i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

const Section* sectionNamed(std::string_view name) {
  for (const Section& section : kSections) {
    if (section.name == name) return &section;
  }
  return nullptr;
}

class Checker {
 public:
  std::string operator()(const IniSetting& setting) {
    const Section* section = sectionNamed(setting.section);
    if (setting.key.empty()) {
      if (!section)
        return "section [" + setting.section +
               "] is not one mervo knows; it reads [web], [history] and [metrics]";
      headings_.insert(setting.section);
      return {};
    }
    if (setting.section.empty())
      return "\"" + setting.key + "\" stands before a [web], [history] or [metrics] heading";
    if (std::ranges::find(section->keys, setting.key) == section->keys.end()) {
      return "\"" + setting.key + "\" is not a setting mervo knows; [" + setting.section + "] has " +
             listed(section->keys);
    }
    if (!seen_.insert({setting.section, setting.key}).second)
      return setting.key + " is given a second time in [" + setting.section + "]";
    return {};
  }

  bool saw(std::string_view section) const { return headings_.contains(std::string(section)); }

 private:
  std::set<std::string> headings_;
  std::set<std::pair<std::string, std::string>> seen_;
};

}  // namespace

MervoIni parseMervoIni(std::string_view bytes, const std::string& fileName) {
  Checker checker;
  const auto settings = readIniSettings(bytes, fileName, std::ref(checker));
  MervoIni ini;
  ini.fileName = fileName;
  std::vector<IniSetting> history;
  for (const IniSetting& setting : settings) {
    if (setting.section == "web") ini.web.push_back(setting);
    if (setting.section == "history") history.push_back(setting);
    if (setting.section == "metrics") ini.metrics.push_back(setting);
  }
  if (checker.saw("history")) ini.history = parseHistorySettings(history, fileName);
  return ini;
}

MervoIni loadMervoIni(FileSystem& fs) {
  std::string bytes;
  try {
    bytes = fs.readFile(kMervoIniFileName);
  } catch (RunError& error) {
    // The file is optional; a read that failed for another reason is told.
    const int system = error.facts().systemError;
    // Both must fit: an error numbered as not found but with another system error is passed on.
    if (error.number() == kFileNotFound && (system == 0 || system == ENOENT)) return {};
    // The error is caught by reference, so the bare throw passes on the same object with the role
    // added.
    error.giveRole(PathRole::IniFile);
    throw;
  }
  return parseMervoIni(bytes, fs.foundName(kMervoIniFileName));
}

}  // namespace mervo
