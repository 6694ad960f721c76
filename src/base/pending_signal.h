#pragma once
// A signal that asks the program to end only sets a flag; whoever can stop
// cleanly (between records, before the commit, between keys, when a call
// that waits returns EINTR) looks at it and ends the run there.

#include <functional>

#include "base/run_error.h"

namespace mervo {

// The first signal that asked the program to end, 0 while none did.
using PendingSignal = std::function<int()>;

// Ends the run (ProgramInterrupted) when a signal is pending; otherwise
// returns, and the caller goes on. An empty `pending` never ends it.
inline void endIfSignalled(const PendingSignal& pending) {
  if (!pending) return;
  if (int signal = pending()) throw ProgramInterrupted(signal);
}

}  // namespace mervo
