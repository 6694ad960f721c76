// Drives the terminal backend alone, for the end-to-end tests in tmux:
//   terminal_probe glyphs        every byte and colour pair, then waits for a key
//   terminal_probe keys LOG      appends each key's bytes (hex) to LOG; "q" ends
//   terminal_probe entry         one readEntry, whose text is then shown
//   terminal_probe abort         shows a screen, then aborts
// Exit status: 0, or 128 + the signal that ended it.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "base/run_error.h"
#include "platform/posix_signals.h"
#include "terminal/terminal.h"
#include "text/text_screen.h"

namespace {

using mervo::TextScreen;

std::string hex(const std::string& key) {
  std::string text;
  for (unsigned char c : key) {
    char part[4];
    std::snprintf(part, sizeof part, "%s%02x", text.empty() ? "" : " ", c);
    text += part;
  }
  return text;
}

// Rows 1 to 8: the 256 bytes, 32 to a row; rows 10 to 25: every colour pair.
void drawGlyphs(TextScreen& screen) {
  screen.setColors(7, 0);
  screen.clearScreen();
  for (int byte = 0; byte < 256; ++byte) {
    screen.moveCursor(1 + byte / 32, 1 + 2 * (byte % 32));
    screen.writeText(std::string(1, static_cast<char>(byte)));
  }
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      screen.moveCursor(10 + fg, 1 + 4 * bg);
      screen.setColors(fg, bg);
      screen.writeText(fg < 10 ? " " + std::to_string(fg) + "X" : std::to_string(fg) + "X");
    }
  }
  screen.setColors(7, 0);
  screen.moveCursor(21, 40);
  screen.writeText("glyphs shown");
}

int keys(TextScreen& screen, mervo::Terminal& terminal, const char* logPath) {
  std::ofstream log(logPath, std::ios::app);
  screen.clearScreen();
  screen.writeLine("keys: q ends");
  for (int count = 1;; ++count) {
    terminal.show(screen);
    const std::string key = terminal.waitKey(screen);
    log << hex(key) << std::endl;
    screen.writeLine("key " + std::to_string(count) + ": " + hex(key));
    if (key == "q") return 0;
  }
}

int run(int argc, char** argv, TextScreen& screen, mervo::Terminal& terminal) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "glyphs") {
    drawGlyphs(screen);
    terminal.show(screen);
    terminal.waitKey(screen);
    return 0;
  }
  if (mode == "keys" && argc > 2) return keys(screen, terminal, argv[2]);
  if (mode == "entry") {
    screen.clearScreen();
    screen.writeText("entry: ");
    const std::string text = screen.readEntry();
    screen.writeLine("[" + text + "]");
    return 0;
  }
  if (mode == "abort") {
    screen.clearScreen();
    screen.writeLine("about to abort");
    terminal.show(screen);
    std::abort();
  }
  std::cerr << "usage: terminal_probe glyphs | keys LOG | entry | abort\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  mervo::installSignalHandlers();
  auto terminal = mervo::Terminal::open(mervo::pendingSignal);
  if (!terminal) {
    std::cerr << "terminal_probe: no terminal\n";
    return 2;
  }
  TextScreen screen(terminal.get());
  int status = 0;
  try {
    status = run(argc, argv, screen, *terminal);
  } catch (const mervo::ProgramInterrupted& interrupted) {
    status = 128 + interrupted.signal();
  }
  terminal->close(screen);
  return status;
}
