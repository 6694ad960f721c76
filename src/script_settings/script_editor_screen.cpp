/*
 * Draws the editor's fixed frame once, then repaints only the cells that change. The frame
 * functions write box lines, legend and labels at fixed screen positions; the two settings forms
 * fill the value column between the box sides at columns 60 and 70. Cell text is cut and padded in
 * one place, so painting, highlighting and editing agree on a width of nine cells. Nothing is
 * remembered between calls, so the caller must draw the frame before painting values into it.
 */
#include "script_settings/script_editor_screen.h"

#include "script_settings/script_texts.h"
#include "text/field_text.h"
#include "text/help_box.h"

namespace mervo {

namespace {

constexpr ScreenColors kFrameColors{3, 0};
constexpr ScreenColors kLegendColors{9, 0};
constexpr ScreenColors kKeyNameColors{6, 0};
constexpr ScreenColors kSeparatorColors{10, 0};
constexpr ScreenColors kLabelColors{11, 0};
constexpr ScreenColors kLabelWordColors{15, 0};

// The legend goes down first with blank brackets, and the key names then fill the gaps in their
// own colour. A changed legend text shifts the columns below: "[" stands at column 5, so F10 takes
// 6 to 8.
void drawKeyLegend(TextScreen& screen) {
  writeAt(screen, 25, 5, "[   ] - Save & Exit   [   ] - Exit   [     ] - Change   [      ] - Move",
          kLegendColors);
  writeAt(screen, 25, 6, "F10", kKeyNameColors);
  writeAt(screen, 25, 28, "ESC", kKeyNameColors);
  writeAt(screen, 25, 43, "ENTER", kKeyNameColors);
  writeAt(screen, 25, 62, "ARROWS", kKeyNameColors);
  // The middle one of the three blanks between two legend entries.
  for (int column : {25, 40, 59}) writeAt(screen, 25, column, "*", kSeparatorColors);
}

// Names start at column 13, one cell inside the highlighted cell at 12, so the highlight covers a
// blank on each side. Seven names on rows 4 to 10 fill the box between its edges on rows 3 and 11.
void drawListBox(TextScreen& screen) {
  writeAt(screen, 3, 11, std::string(1, kBoxDownRight), kFrameColors);
  writeAt(screen, 3, 30, std::string(1, kBoxDownLeft), kFrameColors);
  writeAt(screen, 11, 11, std::string(1, kBoxUpRight), kFrameColors);
  writeAt(screen, 11, 30, std::string(1, kBoxUpLeft), kFrameColors);
  for (int row : {3, 11}) writeAt(screen, row, 12, repeated(kBoxHorizontal, 18), kFrameColors);
  for (int i = 1; i <= kScriptListCount; ++i) {
    const int row = i + kListRowOffset;
    writeAt(screen, row, 13, scriptListName(kScriptOrder[i - 1]), kListNameColors);
    writeAt(screen, row, 11, std::string(1, kBoxVertical), kFrameColors);
    writeAt(screen, row, 30, std::string(1, kBoxVertical), kFrameColors);
  }
}

void drawSettingsBox(TextScreen& screen) {
  for (int row = 2; row <= 13; ++row) {
    for (int column : {37, 60, 70}) writeAt(screen, row, column, std::string(1, kBoxVertical), kFrameColors);
  }
  // Covers columns 37 to 69, so the corners and tees must be written afterwards or the line would
  // overwrite them.
  for (int row : {1, 14}) writeAt(screen, row, 37, repeated(kBoxHorizontal, 33), kFrameColors);
  writeAt(screen, 1, 37, std::string(1, kBoxDownRight), kFrameColors);
  writeAt(screen, 1, 60, std::string(1, kBoxTeeDown), kFrameColors);
  writeAt(screen, 1, 70, std::string(1, kBoxDownLeft), kFrameColors);
  writeAt(screen, 14, 37, std::string(1, kBoxUpRight), kFrameColors);
  writeAt(screen, 14, 60, std::string(1, kBoxTeeUp), kFrameColors);
  writeAt(screen, 14, 70, std::string(1, kBoxUpLeft), kFrameColors);
}

// Each label leaves a gap for a word in a brighter colour. "Top        Y" starts at 39 and has its
// Y at column 50, so "User's" fits at 43 to 48 with a blank on both sides.
void drawSettingLabels(TextScreen& screen) {
  static constexpr std::string_view kPieces[kScriptSettingCount] = {
      "Use Defaults",         "File To Show",         "Top        Y",     "Top        X",
      "Top       Y",          "Top       X",          "Top       Y",      "Top       X",
      "Top        ForeColor", "Top        BackColor", "       ForeColor", "       BackColor",
  };
  for (int s = 1; s <= kScriptSettingCount; ++s) {
    writeAt(screen, s + kSettingRowOffset, 39, kPieces[s - 1], kLabelColors);
  }
  for (int row : {4, 5, 10, 11}) writeAt(screen, row, 43, "User's", kLabelWordColors);
  for (int row : {12, 13}) writeAt(screen, row, 39, "User's", kLabelWordColors);
  for (int row : {6, 7}) writeAt(screen, row, 43, "Data1", kLabelWordColors);
  for (int row : {8, 9}) writeAt(screen, row, 43, "Data2", kLabelWordColors);
}

}  // namespace

void drawScriptEditorFrame(TextScreen& screen) {
  screen.clearScreen();
  drawKeyLegend(screen);
  drawHelpBox(screen);
  drawListBox(screen);
  drawSettingsBox(screen);
  drawSettingLabels(screen);
}

std::string shownValue(std::string_view value) {
  return fieldText(value, kValueWidth);
}

std::string settingCellText(std::string_view value) {
  std::string text = " ";
  text += shownValue(value);
  // Only ever pads: the blank and at most eight shown characters never exceed nine cells.
  text.resize(kSettingCellWidth, ' ');
  return text;
}

std::string yesNoCellText(std::string_view value) {
  // Just "1" counts as yes; "0", an empty value or other text reads as N.
  return settingCellText(value == "1" ? "Y" : "N");
}

// Judges by the cell's text alone, because a caller taking off a highlight has only the text it
// saved.
ScreenColors settingCellColors(std::string_view cellText) {
  if (cellText.starts_with(" Y")) return kYesColors;
  if (cellText.starts_with(" N")) return kNoColors;
  return kValueColors;
}

void paintSettingsListForm(TextScreen& screen, const ScriptSettings& settings, bool fromValueColumn) {
  const bool yes = settings.setting(1) == "1";
  // One character is enough here, as Y and N replace each other in the same cell.
  writeAt(screen, 1 + kSettingRowOffset, kValueColumn, yes ? "Y" : "N", yes ? kYesColors : kNoColors);
  for (int s = 2; s <= kScriptSettingCount; ++s) {
    const int row = s + kSettingRowOffset;
    if (fromValueColumn) {
      // Blanking comes before the value, or a shorter value would leave the tail of a longer one
      // behind it.
      writeAt(screen, row, kValueColumn, repeated(' ', kValueWidth), kValueColors);
    } else {
      writeAt(screen, row, kSettingCellColumn, repeated(' ', kSettingCellWidth), kValueColors);
    }
    writeAt(screen, row, kValueColumn, shownValue(settings.setting(s)), kValueColors);
  }
}

// Rewrites all nine cells of every row in normal colours, which also wipes out the highlight on
// whichever setting was current.
void paintSettingsReturnForm(TextScreen& screen, const ScriptSettings& settings) {
  const std::string yesNo = yesNoCellText(settings.setting(1));
  writeAt(screen, 1 + kSettingRowOffset, kSettingCellColumn, yesNo, settingCellColors(yesNo));
  for (int s = 2; s <= kScriptSettingCount; ++s) {
    const int row = s + kSettingRowOffset;
    writeAt(screen, row, kSettingCellColumn, repeated(' ', kSettingCellWidth), kValueColors);
    writeAt(screen, row, kSettingCellColumn, " " + shownValue(settings.setting(s)), kValueColors);
  }
}

}  // namespace mervo
