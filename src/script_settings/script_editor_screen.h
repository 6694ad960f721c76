#pragma once
// What the script settings editor puts on the screen: the frame, the help
// line, the settings column, and the cells it highlights. The editor keeps
// no picture of its own; these write straight into the TextScreen.

#include <string>
#include <string_view>

#include "script_settings/script_settings.h"
#include "text/screen_kit.h"
#include "text/text_screen.h"

namespace mervo {

inline constexpr ScreenColors kHighlightColors{1, 3};
inline constexpr ScreenColors kListNameColors{9, 0};
inline constexpr ScreenColors kValueColors{9, 0};
inline constexpr ScreenColors kYesColors{2, 0};
inline constexpr ScreenColors kNoColors{4, 0};

// List row i (1 to 7) sits on screen row i + 3; its cell is the blank
// before the name, the name and the blank after it.
inline constexpr int kListRowOffset = 3;
inline constexpr int kListCellColumn = 12;
inline constexpr int kListCellWidth = 18;
// Setting s (1 to 12) sits on screen row s + 1: a blank, then the value.
inline constexpr int kSettingRowOffset = 1;
inline constexpr int kSettingCellColumn = 61;
inline constexpr int kSettingCellWidth = 9;
inline constexpr int kValueColumn = 62;
// The value field ends before the box side at column 70; a value typed in
// it is no longer than the field (a display script's file name, without its
// extension, has 8 characters at most).
inline constexpr int kValueWidth = 8;

// Clears the screen and draws the key legend, the help box, the list box
// with the seven names and the settings box with its labels.
void drawScriptEditorFrame(TextScreen& screen);

// What the value field shows for a value: the value, or its first 7
// characters and the mark of a value cut.
std::string shownValue(std::string_view value);
// A setting's cell text: a blank, the shown value, blanks up to 9 cells.
std::string settingCellText(std::string_view value);
// " Y" or " N" and 7 blanks: how the cell of setting 1 reads.
std::string yesNoCellText(std::string_view value);
// Normal colours of a setting cell, chosen by how its text begins.
ScreenColors settingCellColors(std::string_view cellText);

// The settings column while the list pane has the keys. `fromValueColumn`
// blanks only the 8 value cells (the first painting); otherwise the whole
// 9-cell rows are blanked.
void paintSettingsListForm(TextScreen& screen, const ScriptSettings& settings, bool fromValueColumn);
// The settings column as the settings pane leaves it.
void paintSettingsReturnForm(TextScreen& screen, const ScriptSettings& settings);

}  // namespace mervo
