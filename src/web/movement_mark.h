#pragma once
// An entry's movement since the previous run in the same list, as a small
// mark for the eye and words for a screen reader.

#include <string>

#include "history/board_history_view.h"

namespace mervo {

// "up", "down", "new" or "same": the JSON copy's word for it.
const char* movementKey(Movement movement);

// What a screen reader says: "up 2", "down 1", "new", "same".
std::string movementWords(Movement movement, int places);

// The mark as HTML: an arrow and the places (or a word) that is hidden
// from screen readers, and the words that only they get.
std::string movementMarkHtml(Movement movement, int places);

}  // namespace mervo
