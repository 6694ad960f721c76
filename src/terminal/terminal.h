#pragma once
// The terminal backend: shows the screen model on the user's terminal
// through ncurses and turns the terminal's keys into key texts. The
// program draws on the terminal's normal screen (not the alternate one), so
// that what it showed last stays there after it exits, with the shell
// prompt below. A terminal of 24 lines shows the screen with a blank row
// left out; one that cannot show it shows a notice until it grows.

#include <memory>
#include <string>

#include "base/pending_signal.h"
#include "text/path_text.h"
#include "text/text_screen.h"

namespace mervo {

// True when stdin and stdout are terminals and TERM is set (and not "dumb").
bool haveTerminal();

class Terminal : public ScreenBackend {
 public:
  // Starts curses on the terminal of stdin and stdout (raw mode, so that
  // Ctrl+C arrives as key 3; no echo); nullptr if it cannot. The signal
  // handlers must be installed first (curses would otherwise take SIGINT
  // and SIGTERM); `pending` is what waitKey asks.
  static std::unique_ptr<Terminal> open(PendingSignal pending);
  // Why open gave nullptr where haveTerminal() holds, as words for the
  // SysOp ending in "\n" ("" when it was no fault of the terminal type);
  // `what` is what could not be done without it.
  static std::string whyNotOpened(const std::string& what);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void show(const ScreenPicture& screen) override;
  // Waits for a key; meanwhile notices signals and size changes. A pending
  // signal throws ProgramInterrupted(signal); a terminal
  // that has gone away throws ProgramInterrupted(SIGHUP).
  std::string waitKey(const ScreenPicture& screen) override;
  void beep() override;
  // Gives the terminal back as it was found, leaving `last` on it with the
  // cursor below it for the shell's prompt, and throws away keys typed
  // ahead where keys were read. Idempotent; the destructor does it with
  // the screen shown last.
  void close(const ScreenPicture& last);
  // How the locale writes the file system's names: UTF-8 when the terminal
  // types and shows Unicode, else bytes (and only ASCII can be typed).
  PathEncoding pathEncoding() const;

  struct State;

 private:
  explicit Terminal(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace mervo
