#pragma once
// The plain words' one table: for each kind of failure, kind of path (its
// role), error number and errno, the sentence that says what failed and
// what to do, from the facts its thrower gave. A new role or failure is a
// row here.

#include <string>

#include "base/run_error.h"
#include "run/plain_words.h"

namespace mervo {

// The sentence of the first row that fits a failure of `number` at
// `location` with `facts`, its path `file` in full; an internal fault's
// when none fits.
std::string tableWords(int number, int location, const FailureFacts& facts, const WordsContext& context,
                       const std::string& file);

}  // namespace mervo
