/*
 * Builds a one-line message from the cause, what could not be done and the remedy. The advice to
 * install an entry is added for entryMissing alone, since the other trouble means that an entry
 * was found.
 */
#include "terminal/terminal_start_words.h"

namespace mervo {

std::string terminalStartWords(std::string_view term, TerminalTrouble trouble, std::string_view what) {
  const std::string type = "TERM=" + std::string(term);
  const std::string cause = trouble == TerminalTrouble::entryMissing
                                ? "the terminal type " + type + " is unknown here (no terminfo entry for it)"
                                : "the terminal type " + type + " cannot place the cursor";
  // `what` lands between "so" and a colon, so it is passed without a full stop.
  return "mervo: " + cause + ", so " + std::string(what) +
         ": set TERM to the type of your terminal (for example TERM=xterm-256color, or TERM=linux on the "
         "console)" +
         (trouble == TerminalTrouble::entryMissing ? ", or install its entry (apt-get install ncurses-term)"
                                                   : "") +
         ".\n";
}

}  // namespace mervo
