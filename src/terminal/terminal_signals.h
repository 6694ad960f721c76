#pragma once
// The signals that end the program. SIGINT, SIGTERM and SIGHUP only set a
// flag: the key loop (or the list run between steps) sees it, the terminal
// is restored and the program exits with 128 + the signal. Any other signal
// that would end the program (a crash included) first puts the terminal
// back as it was found.

#include <termios.h>

#include <string_view>

namespace mervo {

// Idempotent. A signal the program was started with ignored stays ignored.
void installSignalHandlers();
// The first of SIGINT, SIGTERM, SIGHUP that arrived; 0 when none did.
int pendingSignal();
// Forgets the pending signal (tests that send themselves one).
void clearPendingSignal();

// Until disarmed, a signal that ends the program sets `modes` on `fd` and
// writes `restore` there (what shows the cursor and resets attributes)
// before the signal takes its earlier course. `restore` is cut to 255 bytes.
void armTerminalRescue(int fd, const termios& modes, std::string_view restore);
void disarmTerminalRescue();
// What the rescue writes after `restore`: the move below what the screen
// shows now, for the shell's prompt. Safe while armed (a signal meanwhile
// writes the previous one); cut to 63 bytes.
void setTerminalRescueEnding(std::string_view ending);

}  // namespace mervo
