#pragma once
// The settings files of the seven top-10 display scripts: which lists have
// them, their names and line layout, and loading and saving all seven.

#include <array>
#include <string>
#include <string_view>

#include "files/file_system.h"

namespace mervo {

// The seven lists in the order every file operation and editor table uses.
enum class ScriptList { topcall, topcps, topdlf, topulf, topdlkb, topulkb, toppost };
inline constexpr int kScriptListCount = 7;
inline constexpr int kScriptSettingCount = 12;

// What a list without a second number column holds in settings 7 and 8.
inline constexpr std::string_view kNoData2Value = "---";

struct ScriptListInfo {
  ScriptList list;
  std::string_view key;
  std::string_view fileName;
  bool hasData2;  // 12 lines in the file; without it 10 (no settings 7, 8)
};

inline constexpr std::array<ScriptListInfo, kScriptListCount> kScriptLists = {{
    {ScriptList::topcall, "topcall", "topcall.dat", false},
    {ScriptList::topcps, "topcps", "topcps.dat", false},
    {ScriptList::topdlf, "topdlf", "topdlf.dat", true},
    {ScriptList::topulf, "topulf", "topulf.dat", true},
    {ScriptList::topdlkb, "topdlkb", "topdlkb.dat", true},
    {ScriptList::topulkb, "topulkb", "topulkb.dat", true},
    {ScriptList::toppost, "toppost", "toppost.dat", false},
}};

constexpr const ScriptListInfo& scriptListInfo(ScriptList list) {
  return kScriptLists[static_cast<int>(list)];
}

// Whether setting `number` (1 to 12) of `list` has a line in its file.
constexpr bool isStoredSetting(ScriptList list, int number) {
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

  ScriptSettings& operator[](ScriptList list) { return lists[static_cast<int>(list)]; }
  const ScriptSettings& operator[](ScriptList list) const { return lists[static_cast<int>(list)]; }
  bool operator==(const ScriptSettingsTable&) const = default;
};

// Reads all seven files from the current directory, in list order. Throws
// the FileSystem's RunError (53 for a missing file) or 62 for a file with
// too few lines; returns only a complete table.
ScriptSettingsTable loadScriptSettings(FileSystem& fs);

// The bytes of one list's file: its 10 or 12 values, each ended by CR LF.
std::string scriptSettingsFileBytes(ScriptList list, const ScriptSettings& settings);

// Replaces the seven files together: each is written in list order and
// closed before the next is created, then all take their places at once. A
// failure at any point leaves all seven as they were.
void saveScriptSettings(FileSystem& fs, const ScriptSettingsTable& table);

}  // namespace mervo
