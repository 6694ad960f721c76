#pragma once
// The process's signals. Every signal whose default action ends the process
// and that comes from outside (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE,
// SIGUSR1, SIGALRM, the real-time ones...) only notes itself: the run ends
// at its next look (endIfSignalled), never between two renames of a
// commit, and the program exits with 128 + the signal. The handlers are
// installed without SA_RESTART, so that a call that waits (an open, a read,
// a write, a flush, a lock) returns EINTR and its loop looks too. The
// faults of the program itself (SIGSEGV, SIGABRT...) keep their course.

#include <span>

#include "base/pending_signal.h"

namespace mervo {

// Idempotent. A signal the program was started with ignored stays ignored.
// SIGXFSZ is ignored: a file grown to the size limit is a failed write.
void installSignalHandlers();
// The first of the noted signals that arrived; 0 when none did.
int pendingSignal();
// Forgets the pending signal (tests that send themselves one).
void clearPendingSignal();
// The signals installSignalHandlers notes.
std::span<const int> notedSignals();

}  // namespace mervo
