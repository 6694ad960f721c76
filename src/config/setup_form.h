#pragma once
// The setup editor's form: the frames, labels and legend of the screen, and
// the 19 values of setup.dat in their fields.

#include <string>
#include <string_view>

#include "config/setup_config.h"
#include "text/path_text.h"
#include "text/text_screen.h"

namespace mervo {

// Where the fields stand: the three text fields on rows 2 to 4, the flag
// pairs on rows 9 to 16 in a SysOp and a CoSysOp column.
inline constexpr int kPathRow = 2;
inline constexpr int kLastTextRow = 4;
inline constexpr int kFirstFlagRow = 9;
inline constexpr int kLastFlagRow = 16;
inline constexpr int kTextColumn = 35;
inline constexpr int kTextWidth = 42;
inline constexpr int kSysopColumn = 35;
inline constexpr int kCoSysopColumn = 74;
inline constexpr int kFlagWidth = 3;

// Colours of the form (foreground; the background is black).
inline constexpr int kValueColor = 5;
inline constexpr int kFlagOnColor = 2;
inline constexpr int kFlagOffColor = 4;
inline constexpr int kHighlightForeground = 1;
inline constexpr int kHighlightBackground = 3;

// True for the text "1", the only flag text that shows as Y.
inline bool flagIsOn(std::string_view flag) {
  return flag == "1";
}

// What a text field shows for the cells of its value (textFieldCells), at
// load and after an edit: case and all (the case of a path matters on
// Linux), cut at the field's width and marked so, so that a long value
// leaves the frame whole.
std::string initialFieldText(std::string_view cells);

// The cells the value of text field `row` shows as, before its field cuts
// it: the path (a Linux path, in the file system's bytes) as the cells of
// its characters, the access levels as held.
std::string textFieldCells(const SetupConfig& config, int row, PathEncoding encoding);

// Draws the whole form with help text 1 and every value, as it stands when
// the editor starts (without the highlight).
void drawSetupForm(TextScreen& screen, const SetupConfig& config, PathEncoding encoding);

}  // namespace mervo
