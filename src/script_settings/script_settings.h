#pragma once
// The settings files of the seven top-10 display scripts: which lists have
// them, their names and line layout, and loading and saving all seven.

#include <array>
#include <string>
#include <string_view>

#include "base/top_lists.h"
#include "files/file_system.h"

namespace mervo {

inline constexpr int kScriptListCount = kTopListCount;
inline constexpr int kScriptSettingCount = 12;

// What a list without a second number column holds in settings 7 and 8.
inline constexpr std::string_view kNoData2Value = "---";

struct ScriptListInfo {
  TopListKey list;
  std::string_view key;
  std::string_view fileName;
  bool hasData2;  // 12 lines in the file; without it 10 (no settings 7, 8)
};

// The lists in kScriptOrder, the order every file operation and the
// editor's list pane use.
constexpr std::array<ScriptListInfo, kScriptListCount> scriptListsInOrder() {
  std::array<ScriptListInfo, kScriptListCount> lists{};
  for (int i = 0; i < kScriptListCount; ++i) {
    const TopListFacts& facts = topListFacts(kScriptOrder[i]);
    lists[i] = {facts.key, facts.stem, facts.scriptFile, hasSecondary(facts.key)};
  }
  return lists;
}
inline constexpr std::array<ScriptListInfo, kScriptListCount> kScriptLists = scriptListsInOrder();

constexpr const ScriptListInfo& scriptListInfo(TopListKey list) {
  return kScriptLists[positionIn(kScriptOrder, list)];
}

// Whether setting `number` (1 to 12) of `list` has a line in its file.
constexpr bool isStoredSetting(TopListKey list, int number) {
  return scriptListInfo(list).hasData2 || (number != 7 && number != 8);
}

// The twelve values of one list, kept as the bytes of the file.
struct ScriptSettings {
  std::array<std::string, kScriptSettingCount> values;

  // Setting `number`, counted from 1 as on the screen.
  std::string& setting(int number) { return values.at(number - 1); }
  const std::string& setting(int number) const { return values.at(number - 1); }
  bool operator==(const ScriptSettings&) const = default;
};

struct ScriptSettingsTable {
  std::array<ScriptSettings, kScriptListCount> lists;

  // Indexed in table order.
  ScriptSettings& operator[](TopListKey list) { return lists[static_cast<int>(list)]; }
  const ScriptSettings& operator[](TopListKey list) const { return lists[static_cast<int>(list)]; }
  bool operator==(const ScriptSettingsTable&) const = default;
};

// Reads all seven files from the current directory, in list order. Throws
// the FileSystem's RunError (53 for a missing file) or 62 for a file with
// too few lines; returns only a complete table.
ScriptSettingsTable loadScriptSettings(FileSystem& fs);

// The bytes of one list's file: its 10 or 12 values, each ended by CR LF.
std::string scriptSettingsFileBytes(TopListKey list, const ScriptSettings& settings);

// Replaces the seven files together: each is written in list order and
// closed before the next is created, then all take their places at once. A
// failure at any point leaves all seven as they were.
void saveScriptSettings(FileSystem& fs, const ScriptSettingsTable& table);

}  // namespace mervo
