/*
 * Builds the twenty usage lines in one place and sends them either to the text screen or into a
 * UTF-8 string. The lines hold code page 437 bytes, which the screen gets as they are and
 * usageText converts. helpText extends that same string.
 */
#include "run/usage_screen.h"

#include <array>
#include <string_view>

#include "base/credits.h"
#include "base/top_lists.h"
#include "text/code_page_437.h"

namespace mervo {

namespace {

// The products of a list run, each behind a diamond (code page byte 4):
// these two, then the top-10 lists in kUsageOrder.
constexpr std::array<std::string_view, 2> kListRunProducts = {"TextMode UserList",
                                                              "AllBBS Statistics Input File"};

// The space after \x04 also ends the hex escape; a hex digit right behind it would be read as part
// of the number.
std::string productLine(std::string_view product) {
  return std::string(12, ' ') + "\x04 " + std::string(product);
}

// Entries without an assignment, 0 and 6, stay empty strings and come out as blank lines.
std::array<std::string, 20> usageLines() {
  std::array<std::string, 20> lines;
  lines[1] = "  MERVO - " + std::string(kProductName) + ". Version " + std::string(kVersionText);
  lines[2] = "  Makes Different Lists Taking Data From TORNADO UserList";
  lines[3] = "  " + usageCredit();
  lines[4] = " " + std::string(34, '*');
  lines[5] = "  Empty Command Line or Wrong Parameters. :-(";
  lines[7] = "  Use Following Parameters to Make It Work [:-)]:";
  lines[8] = "    DO     All Possible Lists & Files:";
  // The two fixed products take entries 9 and 10 and the top lists start at 11. Entry 18 is fixed,
  // so there is room for exactly seven lists.
  std::size_t line = 9;
  for (std::string_view product : kListRunProducts) lines[line++] = productLine(product);
  for (TopListKey key : kUsageOrder) lines[line++] = productLine(topListFacts(key).usageLine);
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
    // The line end is added after the conversion, so it does not pass through the code page
    // mapping.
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
