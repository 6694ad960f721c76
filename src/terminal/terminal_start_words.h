#pragma once
// What to tell the SysOp when a terminal is there but curses cannot work
// on it: the terminal type TERM names has no terminfo entry here, or one
// that cannot place the cursor. Pure text, tested without a terminal.

#include <string>
#include <string_view>

namespace mervo {

// Why the terminal of type `term` could not be started: its terminfo entry
// is missing (`entryMissing`), or it cannot move the cursor to a place.
enum class TerminalTrouble { entryMissing, noCursorAddressing };

// One line, ended by "\n", saying so and how to mend it; `what` is what
// could not be done without it ("SETUP cannot draw its form").
std::string terminalStartWords(std::string_view term, TerminalTrouble trouble, std::string_view what);

}  // namespace mervo
