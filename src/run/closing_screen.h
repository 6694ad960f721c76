#pragma once
// The closing screen: the last thing a run shows before the program exits.

#include "text/text_screen.h"

namespace mervo {

// Clears the screen to black and draws the big MERVO logo (rows 7 to 14),
// the framed panel with the small logo, the product name and the credits
// (rows 15 to 19); leaves light grey on black and the cursor at row 21,
// column 1.
void showClosingScreen(TextScreen& screen);

}  // namespace mervo
