/*
 * Paints the setup editor's starting screen on a TextScreen in layers that rely on their order.
 * The frame rows are written whole, blanks included, so they wipe what stood there and must come
 * before the labels, coloured words, units and values. Labels leave gaps, or plain text, that
 * later layers fill or repaint at fixed columns, so a reworded label can mean new columns there
 * too. The layers share nothing but the screen and the position constants. textFieldCells and
 * initialFieldText turn a held value into what its field shows, the first feeding the second.
 */
#include "config/setup_form.h"

#include "config/setup_editor.h"
#include "text/field_text.h"
#include "text/help_box.h"
#include "text/screen_kit.h"
#include "text/text_format.h"

namespace mervo {

namespace {

constexpr int kFrameColor = 3;
constexpr int kLegendColor = 9;
constexpr int kKeyColor = 6;
constexpr int kStarColor = 10;
constexpr int kTitleColor = 6;
constexpr int kLabelColor = 11;
constexpr int kDarkRed = 4;
// A light shade is the dark one plus 8, here 4 + 8 and for green 2 + 8, so a two-tone word keeps
// one hue.
constexpr int kLightRed = 12;
constexpr int kDarkGreen = 2;
constexpr int kLightGreen = 10;
constexpr int kUnitColor = 15;
constexpr int kTenColor = 14;

constexpr int kFrameColumn = 3;
constexpr int kLeftLabelColumn = 5;
// The right box starts 39 columns after the left one, 37 of box and 2 of gap, so 5 + 39 = 44. The
// right-hand 10s and units keep the same distance.
constexpr int kRightLabelColumn = 44;

// One frame row of a flag box, drawn twice side by side.
std::string twoBoxes(char left, char fill, char tee, char right) {
  // One box is 1 + 29 + 1 + 5 + 1 = 37 cells; two and the gap make 76, columns 3 to 78 like the
  // other frames. The five cells hold a three-cell flag field with a blank on each side.
  std::string box = left + repeated(fill, 29) + tee + repeated(fill, 5) + right;
  return box + "  " + box;
}

void put(TextScreen& screen, int row, int column, int color, std::string_view text) {
  writeAt(screen, row, column, text, {color, 0});
}

void drawLegend(TextScreen& screen) {
  auto legend = [&](int column, int color, std::string_view text) {
    writeAt(screen, TextScreen::kRows, column, text, {color, 0});
  };
  // The brackets are left empty for the key names, which have their own colour: the first bracket
  // stands in column 7, so F10 takes 8 to 10. Each star goes in the middle of a three-blank gap,
  // such as column 20 in 19 to 21.
  legend(7, kLegendColor, "[   ] - Save   [   ] - No Save   [     ] - Change   [      ] - Move");
  legend(8, kKeyColor, "F10");
  legend(23, kKeyColor, "ESC");
  legend(41, kKeyColor, "ENTER");
  legend(60, kKeyColor, "ARROWS");
  for (int column : {20, 38, 57}) legend(column, kStarColor, "*");
}

void drawFrames(TextScreen& screen) {
  auto frame = [&](int row, const std::string& line) { put(screen, row, kFrameColumn, kFrameColor, line); };
  frame(1, kBoxDownRight + repeated(kBoxHorizontal, 29) + kBoxTeeDown + repeated(kBoxHorizontal, 44) +
               kBoxDownLeft);
  // The divider falls on column 33 and the right edge on 78, so the 42-cell field at 35 has a
  // blank on each side.
  for (int row = 2; row <= 4; ++row)
    frame(row, kBoxVertical + repeated(' ', 29) + kBoxVertical + repeated(' ', 44) + kBoxVertical);
  frame(5,
        kBoxUpRight + repeated(kBoxHorizontal, 29) + kBoxTeeUp + repeated(kBoxHorizontal, 44) + kBoxUpLeft);
  std::string titleTop = kBoxDownRight + repeated(kBoxHorizontal, 35) + kBoxDownLeft;
  frame(6, titleTop + "  " + titleTop);
  std::string title = kBoxVertical + repeated(' ', 35) + kBoxVertical;
  frame(7, title + "  " + title);
  frame(8, twoBoxes(kBoxTeeRight, kBoxHorizontal, kBoxTeeDown, kBoxTeeLeft));
  for (int row = 9; row <= 16; ++row) frame(row, twoBoxes(kBoxVertical, ' ', kBoxVertical, kBoxVertical));
  frame(17, twoBoxes(kBoxUpRight, kBoxHorizontal, kBoxTeeUp, kBoxUpLeft));
  drawHelpBox(screen);
}

void drawLabels(TextScreen& screen) {
  put(screen, 7, 14, kTitleColor, "Using       in:");
  put(screen, 7, 53, kTitleColor, "Using         in:");
  put(screen, 2, kLeftLabelColumn, kLabelColor, "Path to         User List");
  put(screen, 3, kLeftLabelColumn, kLabelColor, "      Access Level");
  put(screen, 4, kLeftLabelColumn, kLabelColor, "        Access Level");
  // The statistics pair, then the lists in setup.dat's pair order.
  for (int pair = 0; pair < kPairCount; ++pair) {
    // Statistics takes the first row, which puts the lists one behind: pair 1, on row 10, reads
    // kSetupPairOrder[0].
    const std::string_view label =
        pair == kStatisticsPair ? "Statistics" : topListFacts(kSetupPairOrder[pair - 1]).setupLabel;
    for (int column : {kLeftLabelColumn, kRightLabelColumn}) {
      put(screen, kFirstFlagRow + pair, column, kLabelColor, label);
    }
  }
}

// Writes `word` one letter at a time, the letters alternating between two
// colours, the first letter in `first`.
void twoToneWord(TextScreen& screen, int row, int column, std::string_view word, int first, int second) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    put(screen, row, column + static_cast<int>(i), i % 2 == 0 ? first : second, word.substr(i, 1));
  }
}

void drawColouredWords(TextScreen& screen) {
  // Each word fits a gap in its label. "Path to" ends in column 11 and "User" starts in 21, so
  // seven letters from 13 leave one blank on each side.
  twoToneWord(screen, 2, 13, "Tornado", kDarkRed, kLightRed);
  twoToneWord(screen, 3, 5, "SysOp", kDarkGreen, kLightGreen);
  twoToneWord(screen, 7, 20, "SysOp", kDarkGreen, kLightGreen);
  twoToneWord(screen, 4, 5, "CoSysOp", kDarkGreen, kLightGreen);
  twoToneWord(screen, 7, 59, "CoSysOp", kDarkGreen, kLightGreen);
}

void drawUnitsAndTens(TextScreen& screen) {
  // These repaint letters the labels have already written. "Top 10 DownLoaders (" takes 20 cells
  // from column 5, so its unit starts at 25; UpLoaders is two letters shorter, hence 23. The rows
  // are fixed as well, so another order in kSetupPairOrder would need other rows here.
  put(screen, 11, 25, kUnitColor, "Files");
  put(screen, 11, 64, kUnitColor, "Files");
  put(screen, 12, 25, kUnitColor, "KBytes");
  put(screen, 12, 64, kUnitColor, "KBytes");
  put(screen, 13, 23, kUnitColor, "Files");
  put(screen, 13, 62, kUnitColor, "Files");
  put(screen, 14, 23, kUnitColor, "KBytes");
  put(screen, 14, 62, kUnitColor, "KBytes");
  for (int row = 10; row <= kLastFlagRow; ++row) {
    put(screen, row, 9, kTenColor, "10");
    put(screen, row, 48, kTenColor, "10");
  }
}

void drawValues(TextScreen& screen, const SetupConfig& config, PathEncoding encoding) {
  for (int row = kPathRow; row <= kLastTextRow; ++row) {
    put(screen, row, kTextColumn, kValueColor, initialFieldText(textFieldCells(config, row, encoding)));
  }
  for (int pair = 0; pair < kPairCount; ++pair) {
    for (bool coSysop : {false, true}) {
      bool on = flagIsOn(config.flag(pair, coSysop));
      // The letter goes in the middle cell of the three, column 36 or 75. Texts such as "01", "1 "
      // or an empty one give a red N.
      put(screen, kFirstFlagRow + pair, coSysop ? kCoSysopColumn + 1 : kSysopColumn + 1,
          on ? kFlagOnColor : kFlagOffColor, on ? "Y" : "N");
    }
  }
}

}  // namespace

std::string initialFieldText(std::string_view cells) {
  return fieldText(cells, kTextWidth);
}

std::string textFieldCells(const SetupConfig& config, int row, PathEncoding encoding) {
  const std::string& value = config.lines[static_cast<std::size_t>(row - kPathRow)];
  return row == kPathRow ? cellsOfPath(value, encoding) : value;
}

void drawSetupForm(TextScreen& screen, const SetupConfig& config, PathEncoding encoding) {
  drawLegend(screen);
  drawFrames(screen);
  drawLabels(screen);
  drawColouredWords(screen);
  drawUnitsAndTens(screen);
  writeHelpText(screen, setupHelpTexts[0]);
  drawValues(screen, config, encoding);
}

}  // namespace mervo
