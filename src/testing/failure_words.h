#pragma once
// For the run's tests: the plain words a failure would be given, its path
// taken from the directory it was met in.

#include <string>

#include "base/run_error.h"
#include "run/plain_words.h"

namespace mervo {

// The words after the trap's message for `error`, its path as the thrower
// gave it (no current directory is known), without the last line end.
inline std::string failureWords(const RunError& error) {
  std::string words = plainWords(error.number(), kLocationScan, error.facts(), WordsContext{});
  if (!words.empty() && words.back() == '\n') words.pop_back();
  return words;
}

}  // namespace mervo
