#include "script_settings/script_settings_editor.h"

#include <string>
#include <utility>

#include "script_settings/script_editor_screen.h"
#include "script_settings/script_settings.h"
#include "script_settings/script_texts.h"
#include "text/help_box.h"
#include "text/text_format.h"

namespace mervo {

namespace {

class ScriptSettingsEditor {
 public:
  // The table is taken over by value, while screen and file system are only referenced and must
  // outlive the editor.
  ScriptSettingsEditor(TextScreen& screen, FileSystem& fs, ScriptSettingsTable table,
                       const SaveFailureWords& words)
      : screen_(screen), fs_(fs), table_(std::move(table)), notice_(words) {}

  // True when the seven files were saved.
  bool run();

 private:
  TopListKey currentList() const { return kScriptOrder[list_ - 1]; }
  // Settings 7 and 8 of a list without Data2 have no line in its file, so an edit to them could
  // not be saved.
  bool isLocked(int setting) const { return !isStoredSetting(currentList(), setting); }
  // Every key first puts back what a failed save's words covered.
  int nextKey() { return notice_.nextKey(screen_); }

  void highlight(int row, int column, int width);
  void highlightList() { highlight(list_ + kListRowOffset, kListCellColumn, kListCellWidth); }
  void unhighlightList();
  void highlightSetting() { highlight(setting_ + kSettingRowOffset, kSettingCellColumn, kSettingCellWidth); }
  void unhighlightSetting();
  void showCell(const std::string& cellText);

  void moveList(int step);
  void runSettingsPane();
  void moveSetting(int step);
  void leaveSettingsPane();
  void changeSetting(ScriptSettings& working);
  void enterText(std::string& value);

  TextScreen& screen_;
  FileSystem& fs_;
  // Edits kept with F10 in the settings pane; they reach the files only through a save from the
  // list pane.
  ScriptSettingsTable table_;
  SaveFailureNotice notice_;
  int list_ = 1;     // L: 1 to 7
  int setting_ = 1;  // P: 1 to 12, kept across visits of the settings pane
  // Text under the latest highlight, without its colours; taking the highlight off writes it back
  // in normal colours.
  std::string savedCell_;
};

// Reads the text from the screen, so whatever stands there, such as a cut value with its mark,
// comes back unchanged.
void ScriptSettingsEditor::highlight(int row, int column, int width) {
  savedCell_ = readCells(screen_, row, column, width);
  writeAt(screen_, row, column, savedCell_, kHighlightColors);
}

// Call before list_ changes, as the row is worked out from it.
void ScriptSettingsEditor::unhighlightList() {
  writeAt(screen_, list_ + kListRowOffset, kListCellColumn, savedCell_, kListNameColors);
}

void ScriptSettingsEditor::unhighlightSetting() {
  writeAt(screen_, setting_ + kSettingRowOffset, kSettingCellColumn, savedCell_,
          settingCellColors(savedCell_));
}

// An edited cell is shown highlighted at once and counts as read back.
void ScriptSettingsEditor::showCell(const std::string& cellText) {
  // Without this, moving away would write the text from before the edit back over the new value.
  savedCell_ = cellText;
  writeAt(screen_, setting_ + kSettingRowOffset, kSettingCellColumn, savedCell_, kHighlightColors);
}

bool ScriptSettingsEditor::run() {
  drawScriptEditorFrame(screen_);
  highlightList();
  showHelpLine(screen_, scriptListTitle(currentList()));
  // The first painting has no older values to clear, so it leaves the blank column 61 alone.
  paintSettingsListForm(screen_, table_[currentList()], true);
  for (;;) {
    switch (nextKey()) {
      case kKeyUp:
        moveList(-1);
        break;
      case kKeyDown:
        moveList(+1);
        break;
      case kKeyEnter:
        runSettingsPane();
        break;
      case kKeyF10:
        // A failed save does not end the loop, so the table with its edits stays ready for another
        // try.
        if (notice_.trySave(screen_, [this] { saveScriptSettings(fs_, table_); })) return true;
        break;
      case kKeyEsc:
        // Has to come before the return: Esc after a failed save ends by throwing that failure
        // instead of returning false.
        notice_.leave();
        return false;
      default:
        break;
    }
  }
}

void ScriptSettingsEditor::moveList(int step) {
  unhighlightList();
  // Wraps at both ends; adding the count keeps the left side of % from going negative. Up from 1
  // gives (0 - 1 + 7) % 7 + 1 = 7, Down from 7 gives 7 % 7 + 1 = 1.
  list_ = (list_ - 1 + step + kScriptListCount) % kScriptListCount + 1;
  highlightList();
  showHelpLine(screen_, scriptListTitle(currentList()));
  paintSettingsListForm(screen_, table_[currentList()], false);
}

void ScriptSettingsEditor::runSettingsPane() {
  // The list name stays highlighted on screen, but savedCell_ now holds the setting's text.
  highlightSetting();
  showHelpLine(screen_, scriptHelpText(currentList(), setting_));
  // A fresh copy for each visit, so Esc drops only what this visit changed.
  ScriptSettings working = table_[currentList()];
  for (;;) {
    switch (nextKey()) {
      case kKeyUp:
        moveSetting(-1);
        break;
      case kKeyDown:
        moveSetting(+1);
        break;
      case kKeyEnter:
        changeSetting(working);
        break;
      case kKeyF10:
        // Must precede leaving, which repaints from the table.
        table_[currentList()] = working;
        leaveSettingsPane();
        return;
      case kKeyEsc:
        leaveSettingsPane();
        return;
      default:
        break;
    }
  }
}

void ScriptSettingsEditor::moveSetting(int step) {
  unhighlightSetting();
  setting_ = (setting_ - 1 + step + kScriptSettingCount) % kScriptSettingCount + 1;
  highlightSetting();
  showHelpLine(screen_, scriptHelpText(currentList(), setting_));
}

void ScriptSettingsEditor::leaveSettingsPane() {
  // Paints from the table rather than the working copy, so dropped edits vanish from the screen
  // too.
  paintSettingsReturnForm(screen_, table_[currentList()]);
  // Reads the list name into savedCell_ again; otherwise the next move would write a setting's
  // text into the list box.
  highlightList();
  showHelpLine(screen_, scriptListTitle(currentList()));
}

void ScriptSettingsEditor::changeSetting(ScriptSettings& working) {
  if (isLocked(setting_)) return;
  std::string& value = working.setting(setting_);
  if (setting_ == 1) {
    value = value == "1" ? "0" : "1";
    showCell(yesNoCellText(value));
    return;
  }
  enterText(value);
  // Also needed after an empty entry, since the field was blanked for typing and the old value has
  // to reappear.
  showCell(settingCellText(value));
}

// Takes a new text for `value` from the keyboard, typed within the value
// field; an entry of blanks only keeps the old value. A value is no longer
// than its field: a longer entry is refused to be mended, not cut, so that
// what is saved is what was typed (a cut file name would show another file).
void ScriptSettingsEditor::enterText(std::string& value) {
  const int row = setting_ + kSettingRowOffset;
  writeAt(screen_, row, kSettingCellColumn, std::string(kSettingCellWidth, ' '), kValueColors);
  screen_.moveCursor(row, kValueColumn);
  const std::string entry = screen_.readFieldEntry(kValueWidth, kValueWidth);
  const std::string_view typed = trim(entry);
  if (!typed.empty()) value = typed;
}

}  // namespace

bool runScriptSettingsEditor(TextScreen& screen, FileSystem& fs, const SaveFailureWords& words) {
  ScriptSettingsTable table = loadScriptSettings(fs);
  // Checked before the editor opens, so a file that cannot be replaced is reported before the user
  // has typed anything.
  for (const auto& info : kScriptLists) fs.checkReplaceable(std::string(info.fileName));
  return ScriptSettingsEditor(screen, fs, std::move(table), words).run();
}

}  // namespace mervo
