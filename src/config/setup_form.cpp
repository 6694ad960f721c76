#include "config/setup_form.h"

#include "config/setup_editor.h"
#include "text/text_format.h"

namespace mervo {

namespace {

constexpr char kDownRight = '\xDA';
constexpr char kDownLeft = '\xBF';
constexpr char kUpRight = '\xC0';
constexpr char kUpLeft = '\xD9';
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';
constexpr char kTeeDown = '\xC2';
constexpr char kTeeUp = '\xC1';
constexpr char kTeeRight = '\xC3';
constexpr char kTeeLeft = '\xB4';

constexpr int kFrameColor = 3;
constexpr int kLegendColor = 9;
constexpr int kKeyColor = 6;
constexpr int kStarColor = 10;
constexpr int kTitleColor = 6;
constexpr int kLabelColor = 11;
constexpr int kDarkRed = 4;
constexpr int kLightRed = 12;
constexpr int kDarkGreen = 2;
constexpr int kLightGreen = 10;
constexpr int kUnitColor = 15;
constexpr int kTenColor = 14;

constexpr int kFrameColumn = 3;
constexpr int kLeftLabelColumn = 5;
constexpr int kRightLabelColumn = 44;

std::string run(int count, char ch) {
  return std::string(static_cast<std::size_t>(count), ch);
}

// One frame row of a flag box, drawn twice side by side.
std::string twoBoxes(char left, char fill, char tee, char right) {
  std::string box = left + run(29, fill) + tee + run(5, fill) + right;
  return box + "  " + box;
}

void put(TextScreen& screen, int row, int column, int color, std::string_view text) {
  screen.setColors(color, 0);
  screen.moveCursor(row, column);
  screen.writeLine(text);
}

void drawLegend(TextScreen& screen) {
  auto legend = [&](int column, int color, std::string_view text) {
    screen.setColors(color, 0);
    screen.moveCursor(TextScreen::kRows, column);
    screen.writeText(text);
  };
  legend(7, kLegendColor, "[   ] - Save   [   ] - No Save   [     ] - Change   [      ] - Move");
  legend(8, kKeyColor, "F10");
  legend(23, kKeyColor, "ESC");
  legend(41, kKeyColor, "ENTER");
  legend(60, kKeyColor, "ARROWS");
  for (int column : {20, 38, 57}) legend(column, kStarColor, "*");
}

void drawFrames(TextScreen& screen) {
  auto frame = [&](int row, const std::string& line) { put(screen, row, kFrameColumn, kFrameColor, line); };
  frame(1, kDownRight + run(29, kHorizontal) + kTeeDown + run(44, kHorizontal) + kDownLeft);
  for (int row = 2; row <= 4; ++row)
    frame(row, kVertical + run(29, ' ') + kVertical + run(44, ' ') + kVertical);
  frame(5, kUpRight + run(29, kHorizontal) + kTeeUp + run(44, kHorizontal) + kUpLeft);
  std::string titleTop = kDownRight + run(35, kHorizontal) + kDownLeft;
  frame(6, titleTop + "  " + titleTop);
  std::string title = kVertical + run(35, ' ') + kVertical;
  frame(7, title + "  " + title);
  frame(8, twoBoxes(kTeeRight, kHorizontal, kTeeDown, kTeeLeft));
  for (int row = 9; row <= 16; ++row) frame(row, twoBoxes(kVertical, ' ', kVertical, kVertical));
  frame(17, twoBoxes(kUpRight, kHorizontal, kTeeUp, kUpLeft));
  frame(19, kDownRight + run(74, kHorizontal) + kDownLeft);
  frame(20, kVertical + run(74, ' ') + kVertical);
  frame(21, kUpRight + run(74, kHorizontal) + kUpLeft);
}

void drawLabels(TextScreen& screen) {
  put(screen, 7, 14, kTitleColor, "Using       in:");
  put(screen, 7, 53, kTitleColor, "Using         in:");
  put(screen, 2, kLeftLabelColumn, kLabelColor, "Path to         User List");
  put(screen, 3, kLeftLabelColumn, kLabelColor, "      Access Level");
  put(screen, 4, kLeftLabelColumn, kLabelColor, "        Access Level");
  static constexpr std::string_view kPairLabels[kPairCount] = {
      "Statistics",
      "Top    Callers",
      "Top    DownLoaders (     )",
      "Top    DownLoaders (      )",
      "Top    UpLoaders (     )",
      "Top    UpLoaders (      )",
      "Top    Message Posters",
      "Top    CPS'ers :)",
  };
  for (int pair = 0; pair < kPairCount; ++pair) {
    for (int column : {kLeftLabelColumn, kRightLabelColumn}) {
      put(screen, kFirstFlagRow + pair, column, kLabelColor, kPairLabels[pair]);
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
  twoToneWord(screen, 2, 13, "Tornado", kDarkRed, kLightRed);
  twoToneWord(screen, 3, 5, "SysOp", kDarkGreen, kLightGreen);
  twoToneWord(screen, 7, 20, "SysOp", kDarkGreen, kLightGreen);
  twoToneWord(screen, 4, 5, "CoSysOp", kDarkGreen, kLightGreen);
  twoToneWord(screen, 7, 59, "CoSysOp", kDarkGreen, kLightGreen);
}

void drawUnitsAndTens(TextScreen& screen) {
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

void drawValues(TextScreen& screen, SetupConfig& config) {
  for (int row = kPathRow; row <= kLastTextRow; ++row) {
    put(screen, row, kTextColumn, kValueColor, initialFieldText(config.lines[row - kPathRow]));
  }
  for (int pair = 0; pair < kPairCount; ++pair) {
    for (bool coSysop : {false, true}) {
      bool on = flagIsOn(config.flag(pair, coSysop));
      put(screen, kFirstFlagRow + pair, coSysop ? kCoSysopColumn + 1 : kSysopColumn + 1,
          on ? kFlagOnColor : kFlagOffColor, on ? "Y" : "N");
    }
  }
}

}  // namespace

std::string initialFieldText(std::string_view value) {
  std::string shown(value);
  if (shown.size() > kTextWidth) shown.resize(kTextWidth);
  return shown;
}

void drawSetupForm(TextScreen& screen, SetupConfig& config) {
  drawLegend(screen);
  drawFrames(screen);
  drawLabels(screen);
  drawColouredWords(screen);
  drawUnitsAndTens(screen);
  put(screen, kHelpRow, kHelpColumn, kHelpColor, setupHelpTexts[0]);
  drawValues(screen, config);
}

}  // namespace mervo
