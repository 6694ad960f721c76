/*
 * Runs the key loop in which the user changes the settings in memory, and writes them to setup.dat
 * only on F10. The form must be drawn before the loop starts, because the editor reads the
 * highlighted field's text back from the screen. Each move repaints the field being left, changes
 * the row or column and highlights the new field, with savedFieldText_ carrying the text between
 * these steps. Edits go into the SetupConfig at once, so Esc drops them just by returning without
 * a save.
 */
#include "config/setup_editor.h"

#include "config/setup_config.h"
#include "config/setup_form.h"
#include "text/help_box.h"
#include "text/save_failure_notice.h"
#include "text/screen_kit.h"
#include "text/text_format.h"

namespace mervo {

const std::array<std::string_view, 11> setupHelpTexts = {
    "Full path to TORNADO user list, configuration (*.dat) files, etc.",
    "Used in User's status checking (SysOp OR ordinary User)",
    "Used in User's status checking (CoSysOp OR ordinary User)",
    "Using [Co]SysOp's data in 'AllBBS Statistics' (calls, cps, access, etc.)",
    "Using [Co]SysOp's calls in 'Top 10 Callers' on your BBS",
    "Using files, downloaded by [Co]SysOp, in 'Top 10 File DownLoaders'",
    "Using kbytes, downloaded by [Co]SysOp, in 'Top 10 Kb DownLoaders'",
    "Using files, uploaded by [Co]SysOp, in 'Top 10 File UpLoaders'",
    "Using kbytes, uploaded by [Co]SysOp, in 'Top 10 Kb UpLoaders'",
    "Using messages, posted by [Co]SysOp, in 'Top 10 Posters'",
    "Using [Co]SysOp's CPS in 'Top 10... er... CPS'ers' :)))",
};

namespace {

bool isTextRow(int row) {
  return row <= kLastTextRow;
}

// Keeps references to the screen, the file system and the config, so all three must outlive it.
class SetupEditor {
 public:
  SetupEditor(TextScreen& screen, FileSystem& fs, SetupConfig& config, const SaveFailureWords& words,
              PathEncoding pathEncoding)
      : screen_(screen), fs_(fs), config_(config), notice_(words), pathEncoding_(pathEncoding) {}

  // Runs the key loop; true when setup.dat was saved.
  bool run() {
    highlightField();
    for (;;) {
      switch (notice_.nextKey(screen_)) {
        case kKeyEsc:
          notice_.leave();
          return false;
        case kKeyF10:
          // After a failed save the loop goes on with config_ as edited, so F10 can be tried
          // again.
          if (notice_.trySave(screen_, [this] { saveSetupConfig(fs_, config_); })) return true;
          break;
        case kKeyUp:
          // Steps over the rows between the text fields and the flags and wraps at the ends: from
          // row 9 up to 4, from row 2 up to 16. The Down key mirrors this.
          moveTo(row_ == kPathRow ? kLastFlagRow : row_ == kFirstFlagRow ? kLastTextRow : row_ - 1);
          break;
        case kKeyDown:
          moveTo(row_ == kLastFlagRow ? kPathRow : row_ == kLastTextRow ? kFirstFlagRow : row_ + 1);
          break;
        case kKeyLeft:
        case kKeyRight:
          switchColumn();
          break;
        case kKeyEnter:
          if (isTextRow(row_)) {
            editText();
          } else {
            toggleFlag();
          }
          break;
        default:
          break;
      }
    }
  }

 private:
  int width() const { return isTextRow(row_) ? kTextWidth : kFlagWidth; }

  void write(int foreground, int background, std::string_view text) {
    writeAt(screen_, row_, column_, text, {foreground, background});
  }

  void highlightField() {
    // Must be read before the highlight is written, and only once row_ and column_ name the new
    // field.
    savedFieldText_ = readCells(screen_, row_, column_, width());
    write(kHighlightForeground, kHighlightBackground, savedFieldText_);
  }

  void restoreField() {
    int color = kValueColor;
    // A flag field reads " Y " or " N ", so the letter at index 1 gives its colour.
    if (!isTextRow(row_)) color = savedFieldText_[1] == 'Y' ? kFlagOnColor : kFlagOffColor;
    write(color, 0, savedFieldText_);
  }

  void showHelpLine() {
    // Text rows 2 to 4 give 1 to 3 and flag rows 9 to 16 give 4 to 11, which closes the gap
    // between the two groups.
    int number = isTextRow(row_) ? row_ - 1 : row_ - 5;
    // The qualifier is needed because this method hides the free function of the same name.
    mervo::showHelpLine(screen_, setupHelpTexts[static_cast<std::size_t>(number - 1)]);
  }

  // Up and Down: the flag rows are always entered in the SysOp column.
  void moveTo(int row) {
    restoreField();
    // Tests the old row as well as the new one, so it has to come before row_ changes. Moving
    // between two flag rows keeps the column.
    if (isTextRow(row) || isTextRow(row_)) column_ = kTextColumn;
    row_ = row;
    highlightField();
    showHelpLine();
  }

  void switchColumn() {
    if (isTextRow(row_)) return;
    restoreField();
    column_ = column_ == kSysopColumn ? kCoSysopColumn : kSysopColumn;
    highlightField();
  }

  std::string& textValue() { return config_.lines[static_cast<std::size_t>(row_ - kPathRow)]; }

  void editText() {
    // A copy of the stored bytes, not of the cells shown. An empty entry thus keeps a path whose
    // bytes the screen can only show as question marks.
    const std::string remembered = textValue();
    write(kValueColor, 0, std::string(kTextWidth, ' '));
    screen_.moveCursor(row_, column_);
    std::string typed(trim(screen_.readFieldEntry(kTextWidth)));
    // The path is stored as the file system's bytes of what was typed; the
    // access levels are the cells' bytes as typed.
    if (row_ == kPathRow) typed = pathFromCells(typed, pathEncoding_);
    textValue() = typed.empty() ? remembered : typed;
    // Shown as stored: on Linux the case of a path matters, and a SysOp
    // retypes what he sees. A value longer than the field is kept whole in
    // setup.dat and shown by its start, marked as cut.
    std::string shown = initialFieldText(textFieldCells(config_, row_, pathEncoding_));
    shown.resize(kTextWidth, ' ');
    write(kHighlightForeground, kHighlightBackground, shown);
    // Without this, leaving the field would paint the text from before the edit.
    savedFieldText_ = shown;
  }

  void toggleFlag() {
    std::string& flag = config_.flag(row_ - kFirstFlagRow, column_ == kCoSysopColumn);
    bool wasOn = flagIsOn(flag);
    // Any stored text is replaced by a plain "0" or "1" once its flag is toggled; flags left alone
    // are saved as they were loaded.
    flag = wasOn ? "0" : "1";
    savedFieldText_ = wasOn ? " N " : " Y ";
    write(kHighlightForeground, kHighlightBackground, savedFieldText_);
  }

  TextScreen& screen_;
  FileSystem& fs_;
  SetupConfig& config_;
  SaveFailureNotice notice_;
  const PathEncoding pathEncoding_;
  int row_ = kPathRow;
  int column_ = kTextColumn;
  // What the highlighted field showed before it was highlighted.
  std::string savedFieldText_;
};

}  // namespace

bool runSetupEditor(TextScreen& screen, FileSystem& fs, const SaveFailureWords& words,
                    PathEncoding pathEncoding) {
  SetupConfig config = loadSetupConfig(fs);
  // Comes before the form is drawn, so the user does not make edits that could not be saved.
  fs.checkReplaceable(kSetupFileName);
  drawSetupForm(screen, config, pathEncoding);
  return SetupEditor(screen, fs, config, words, pathEncoding).run();
}

}  // namespace mervo
