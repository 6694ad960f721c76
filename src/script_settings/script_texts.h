#pragma once
// The fixed texts of the script settings editor: each list's name in the
// list pane, its title (both kept with the lists) and the help text of each
// of its twelve settings.
// They are code page bytes; the backquotes and underscores belong to them.

#include <array>
#include <string_view>

#include "script_settings/script_settings.h"

namespace mervo {

// kScriptHelpTexts[list][setting - 1], the lists in kScriptOrder.
extern const std::array<std::array<std::string_view, kScriptSettingCount>, kScriptListCount> kScriptHelpTexts;

// The name padded with blanks to 16 characters.
inline std::string_view scriptListName(TopListKey list) {
  return topListFacts(list).editorName;
}
inline std::string_view scriptListTitle(TopListKey list) {
  return topListFacts(list).editorTitle;
}
inline std::string_view scriptHelpText(TopListKey list, int setting) {
  return kScriptHelpTexts[positionIn(kScriptOrder, list)].at(setting - 1);
}

}  // namespace mervo
