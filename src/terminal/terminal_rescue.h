#pragma once
// A fault of the program (SIGSEGV, SIGABRT and their kin) ends it at once,
// with no look at a flag: before it takes its course, the terminal is put
// back as it was found. The signals that ask the program to end are
// noted elsewhere (platform/posix_signals.h) and end the key loop.

#include <termios.h>

#include <string_view>

namespace mervo {

// Until disarmed, a fault sets `modes` on `fd` and writes `restore` there
// (what shows the cursor and resets attributes) before the signal takes its
// earlier course. `restore` is cut to 255 bytes.
void armTerminalRescue(int fd, const termios& modes, std::string_view restore);
void disarmTerminalRescue();
// What the rescue writes after `restore`: the move below what the screen
// shows now, for the shell's prompt. Safe while armed (a signal meanwhile
// writes the previous one); cut to 63 bytes.
void setTerminalRescueEnding(std::string_view ending);

}  // namespace mervo
