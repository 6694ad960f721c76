#pragma once
// For tests: the error number a piece of code fails with.

#include <optional>
#include <string>

#include "base/run_error.h"

namespace mervo {

// The error number `action` fails with; -1 when it does not fail.
template <typename Action>
int errorOf(Action&& action) {
  try {
    action();
  } catch (const RunError& error) {
    return error.number();
  }
  return -1;
}

// The failure `action` ends with; none when it does not fail.
template <typename Action>
std::optional<RunError> failureOf(Action&& action) {
  try {
    action();
  } catch (const RunError& error) {
    return error;
  }
  return std::nullopt;
}

// What the failure's own text says after "error N: ".
inline std::string detailOf(const RunError& error) {
  const std::string text = error.what();
  const std::size_t colon = text.find(": ");
  return colon == std::string::npos ? std::string() : text.substr(colon + 2);
}

// What the error trap prints without a terminal for error `number` at
// `location`.
inline std::string trapText(int number, int location) {
  const std::string advice = "Please, Run \"MERVO /setup\" To Configure Program\n";
  if (number == kFileNotFound && location == kLocationSetup)
    return "Can't Find File \"SETUP.DAT\"\n" + advice;
  if (number == kFileNotFound && location == kLocationScan) {
    return "Can't Find File \"USERS.TOR\" In Selected Path\n" + advice;
  }
  return " Warning!!! Error # " + std::to_string(number) + " in line # " + std::to_string(location) +
         " . Please Connect To Author at 2:463/59.37!\n";
}

}  // namespace mervo
