#pragma once
// A call that waits (an open, a read, a write, a flush, a lock) returns
// EINTR when a signal comes: the handlers are installed without
// SA_RESTART for that. The loops that make such a call again look at the
// pending signal first, so that SIGTERM ends a run stuck on a slow device
// or a full pipe instead of waiting on with it.

#include <functional>

#include "base/run_error.h"

namespace mervo {

// The first signal that asked the program to end, 0 while none did.
using PendingSignal = std::function<int()>;

// Ends the run (ProgramInterrupted) when a signal is pending; otherwise
// returns, and the interrupted call is made again.
inline void endIfSignalled(const PendingSignal& pending) {
  if (!pending) return;
  if (int signal = pending()) throw ProgramInterrupted(signal);
}

}  // namespace mervo
