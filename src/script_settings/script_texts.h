#pragma once
// The fixed texts of the script settings editor: each list's name in the
// list pane, its title and the help text of each of its twelve settings.
// They are code page bytes; the backquotes and underscores belong to them.

#include <array>
#include <string_view>

#include "script_settings/script_settings.h"

namespace mervo {

// Names padded with blanks to 16 characters, in ScriptList order.
extern const std::array<std::string_view, kScriptListCount> kScriptListNames;
extern const std::array<std::string_view, kScriptListCount> kScriptListTitles;
// kScriptHelpTexts[list][setting - 1].
extern const std::array<std::array<std::string_view, kScriptSettingCount>, kScriptListCount> kScriptHelpTexts;

inline std::string_view scriptListName(ScriptList list) {
  return kScriptListNames[static_cast<int>(list)];
}
inline std::string_view scriptListTitle(ScriptList list) {
  return kScriptListTitles[static_cast<int>(list)];
}
inline std::string_view scriptHelpText(ScriptList list, int setting) {
  return kScriptHelpTexts[static_cast<int>(list)].at(setting - 1);
}

}  // namespace mervo
