#pragma once
// One editor run on scripted keys, as both editors' targets make it: how it
// ended, after the checks every ending must pass.

#include <csignal>
#include <optional>

#include "base/run_error.h"
#include "counting_file_system.h"
#include "fuzz_check.h"
#include "scripted_keys.h"
#include "text/text_screen.h"

namespace mervo::fuzz {

struct EditorEnding {
  bool returned = false;       // left with Esc or a save
  std::optional<int> failure;  // the error number it failed with
};

template <typename Editor>
EditorEnding runEditor(Editor&& editor, TextScreen& screen, const CountingFileSystem& fs) {
  EditorEnding ending;
  try {
    editor();
    ending.returned = true;
  } catch (const RunError& error) {
    ending.failure = error.number();
  } catch (const KeysRanOut&) {
  } catch (const ProgramInterrupted& interrupted) {
    check(interrupted.signal() == SIGINT, "Ctrl+C is SIGINT");
  }
  checkScreen(screen);
  checkCells(screen);
  check(fs.openOutputs() == 0, "no output file left open");
  return ending;
}

}  // namespace mervo::fuzz
