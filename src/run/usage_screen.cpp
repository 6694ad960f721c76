#include "run/usage_screen.h"

#include <array>
#include <string_view>

#include "base/credits.h"
#include "text/code_page_437.h"

namespace mervo {

namespace {

// The products of a list run, each behind a diamond (code page byte 4).
constexpr std::array<std::string_view, 9> kListRunProducts = {
    "TextMode UserList",
    "AllBBS Statistics Input File",
    "Top 10 Callers List",
    "Top 10 File DownLoaders List",
    "Top 10 File UpLoaders List",
    "Top 10 Kb DownLoaders List",
    "Top 10 Kb UpLoaders List",
    "Top Message Posters List",
    "Top Cps List",
};

std::array<std::string, 20> usageLines() {
  std::array<std::string, 20> lines;
  lines[1] = "  MERVO - " + std::string(kProductName) + ". Version " + std::string(kVersionText);
  lines[2] = "  Makes Different Lists Taking Data From TORNADO UserList";
  lines[3] = "  " + usageCredit();
  lines[4] = " " + std::string(34, '*');
  lines[5] = "  Empty Command Line or Wrong Parameters. :-(";
  lines[7] = "  Use Following Parameters to Make It Work [:-)]:";
  lines[8] = "    DO     All Possible Lists & Files:";
  for (std::size_t i = 0; i < kListRunProducts.size(); ++i)
    lines[9 + i] = std::string(12, ' ') + "\x04 " + std::string(kListRunProducts[i]);
  lines[18] = "    SETUP  Setup Program";
  lines[19] = "    SETTRS Setup Tornado Scripts";
  return lines;
}

}  // namespace

void showUsage(TextScreen& screen) {
  for (const std::string& line : usageLines()) screen.writeLine(line);
}

std::string usageText() {
  std::string text;
  for (const std::string& line : usageLines()) {
    text += cp437ToUtf8(line);
    text += '\n';
  }
  return text;
}

std::string helpText() {
  return usageText() + "  Run it in the settings directory\n  See man mervo\n";
}

std::string versionText() {
  return "mervo " + std::string(kVersionText) + "\n";
}

}  // namespace mervo
