#pragma once
// The help box both editors draw across the screen under their forms: a
// frame on rows 19 to 21 and, inside it, one line of help for the field
// or list the cursor is on.

#include <string_view>

#include "text/text_screen.h"

namespace mervo {

// The frame, its inside blank.
void drawHelpBox(TextScreen& screen);

// Writes `text` on the help line, the rest of the line as it was (the
// setup form's first help is drawn so, over the box's own blanks).
void writeHelpText(TextScreen& screen, std::string_view text);

// Blanks the help line and shows `text` on it.
void showHelpLine(TextScreen& screen, std::string_view text);

}  // namespace mervo
