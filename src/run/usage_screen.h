#pragma once
// The usage screen: what the program does and the three command words.

#include <string>

#include "text/text_screen.h"

namespace mervo {

// Writes the twenty usage lines, each with a line end, in the current
// colours from where the cursor stands (row 1 of the screen the driver has
// just cleared, so the cursor ends at row 21, column 1).
void showUsage(TextScreen& screen);

// The same twenty lines as UTF-8 text, each ended by "\n": the usage for
// stdout when there is no terminal.
std::string usageText();

// What --help prints: the usage text and where to learn more.
std::string helpText();

// What --version prints: "mervo 1.00" and a line end.
std::string versionText();

}  // namespace mervo
