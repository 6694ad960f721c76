// The one-line entry on the screen model, started anywhere on the screen
// (after a prompt of any length, so also with a line end pending) and fed
// arbitrary keys, entry after entry until the keys run out. Each entry
// ends one line end behind its text with the cursor hidden and insert mode
// off; its result is at most 255 typed characters, none a control code.
//
// Input: row, column, prompt length, colours, then the keys.

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/run_error.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "scripted_keys.h"
#include "text/text_screen.h"

namespace {

using mervo::fuzz::check;

void checkResult(const mervo::TextScreen& screen, const std::string& result) {
  check(result.size() <= 255, "an entry holds at most 255 characters");
  for (char c : result) check(static_cast<std::uint8_t>(c) >= 32, "an entry holds only typed characters");
  check(screen.cursorColumn() == 1, "an entry ends with a line end");
  check(!screen.cursorVisible() && !screen.insertMode(), "cursor hidden and insert mode off after an entry");
  mervo::fuzz::checkScreen(screen);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mervo::fuzz::FuzzInput input(data, size);
  const int row = 1 + input.byte() % mervo::TextScreen::kRows;
  const int column = 1 + input.byte() % mervo::TextScreen::kColumns;
  const std::size_t promptLength = input.byte() % 200;
  const std::uint8_t colours = input.byte();

  mervo::TextScreen screen;
  screen.setColors(colours & 0x0f, (colours >> 4) & 0x07);
  screen.moveCursor(row, column);
  screen.writeText(std::string(promptLength, '?'));
  mervo::fuzz::ScriptedKeys keys(input.rest());
  screen.setBackend(&keys);
  try {
    for (;;) checkResult(screen, screen.readEntry());
  } catch (const mervo::fuzz::KeysRanOut&) {
  } catch (const mervo::ProgramInterrupted& interrupted) {
    check(interrupted.signal() == SIGINT, "Ctrl+C is SIGINT");
  }
  check(!screen.cursorVisible() && !screen.insertMode(), "cursor hidden and insert mode off after an entry");
  mervo::fuzz::checkScreen(screen);
  mervo::fuzz::checkCells(screen);
  return 0;
}
