#pragma once
// For tests: the error number a piece of code fails with.

#include "run/run_error.h"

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

}  // namespace mervo
