#include "script_settings/script_settings.h"

#include <memory>
#include <vector>

#include "base/run_error.h"
#include "text/line_ends.h"
#include "text/text_format.h"
#include "text/text_lines.h"

namespace mervo {

namespace {

// A missing file is named as a copy of its sample would be named there, so
// that the words' copy gives no name a second spelling.
std::string readSettingsFile(FileSystem& fs, const std::string& name) {
  try {
    return fs.readFile(name);
  } catch (const RunError& error) {
    if (error.number() != kFileNotFound) throw;
    FailureFacts facts = error.facts();
    facts.path = fs.newFileName(name);
    throw RunError(error.number(), facts.path + ": not found", facts);
  }
}

ScriptSettings loadList(FileSystem& fs, const ScriptListInfo& info) {
  const std::string bytes = readSettingsFile(fs, std::string(info.fileName));
  TextLines lines(bytes);
  ScriptSettings settings;
  for (int number = 1; number <= kScriptSettingCount; ++number) {
    if (!isStoredSetting(info.list, number)) {
      settings.setting(number) = kNoData2Value;
      continue;
    }
    try {
      settings.setting(number) = lines.next();
    } catch (const RunError& error) {
      if (error.number() != kInputPastEnd) throw;
      throw tooFewLines(fs.foundName(std::string(info.fileName)), bytes,
                        info.hasData2 ? kScriptSettingCount : kScriptSettingCount - 2);
    }
  }
  return settings;
}

}  // namespace

ScriptSettingsTable loadScriptSettings(FileSystem& fs) {
  ScriptSettingsTable table;
  inRole(PathRole::ScriptSettingsFile, [&] {
    for (const auto& info : kScriptLists) table[info.list] = loadList(fs, info);
  });
  return table;
}

std::string scriptSettingsFileBytes(TopListKey list, const ScriptSettings& settings) {
  std::string bytes;
  for (int number = 1; number <= kScriptSettingCount; ++number) {
    if (!isStoredSetting(list, number)) continue;
    bytes += settings.setting(number);
    bytes += kLineEnd;
  }
  return bytes;
}

void saveScriptSettings(FileSystem& fs, const ScriptSettingsTable& table) {
  // One editor at a time saves in a settings directory.
  const auto lock = inRole(PathRole::SettingsDirectory, [&] { return fs.lockDirectory("."); });
  for (const auto& info : kScriptLists) fs.removeLeftovers(std::string(info.fileName));
  inRole(PathRole::ScriptSettingsFile, [&] {
    std::vector<std::unique_ptr<OutputFile>> files;
    files.reserve(kScriptLists.size());
    for (const auto& info : kScriptLists) {
      // Closed before the next one is created; none takes its place before all are written.
      files.push_back(
          prepareFile(fs, std::string(info.fileName), scriptSettingsFileBytes(info.list, table[info.list])));
    }
    commitTogether(files);
  });
}

}  // namespace mervo
