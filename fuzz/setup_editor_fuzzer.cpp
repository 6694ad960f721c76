// The setup editor on a valid setup.dat and arbitrary keys. It may end by
// Esc, by a save, by Ctrl+C in an entry, or because the keys ran out; in
// every case the screen stays whole and no output file stays open, and
// without a save key (code 68: F10 or a typed D) no file is even begun and
// setup.dat is byte for byte as it was. A saved setup.dat is 19 lines that
// load and save again to the same bytes, and the form showed what was
// saved: every flag as Y or N, every text field its value (the start of a
// long one, marked as cut). With a full disk injected, a save fails with
// error 61 and setup.dat stays as it was. The closing screen or the error
// trap's message follows, as the driver would show it.
//
// Input: which setup.dat, options (bit 0: the disk fills after the number
// of bytes in the next byte; bit 1: the file system names its files in
// UTF-8, so the path is stored and shown so), then the keys.

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/run_error.h"
#include "config/setup_config.h"
#include "config/setup_editor.h"
#include "config/setup_form.h"
#include "counting_file_system.h"
#include "editor_run.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "run/closing_screen.h"
#include "run/error_trap.h"
#include "scripted_keys.h"
#include "testing/fault_injecting_file_system.h"

namespace {

using mervo::fuzz::check;

using namespace std::string_literals;

// The packaged sample; odd flag texts and a last line without CR LF; a path
// longer than its field in capitals with code page letters, more than 19
// lines, NUL bytes and a Ctrl-Z with text after it.
const std::string kSetupFiles[] = {
    "/srv/tornado\r\n255\r\n200\r\n1\r\n1\r\n0\r\n1\r\n0\r\n1\r\n0\r\n1\r\n0\r\n1\r\n0\r\n1\r\n0\r\n1\r\n0\r\n1\r\n"s,
    "C:\\TORNADO\\Files\r\n255\r\nAbC\r\n1\r\n0\r\n0\r\n1\r\n1\r\n1\r\n0\r\n0\r\nY\r\n1\r\n\r\n1\r\n1\r\n01\r\n1 \r\n0"s,
    "/HOME/BBS/TORNADO/\x8e\x99\x9a/A VERY LONG PATH THAT RUNS PAST ITS FIELD\r\n  65535  \r\n&H7F\r\n"
    "1\0\r\n0\r\n\r\n1\r\n1\r\n1\r\n0\r\n0\r\nN\r\n1\r\n2\r\n1\r\n1\r\n9\r\n1\r\n0\r\nextra\r\n\x1a"
    "after the end\r\n"s,
};
constexpr std::size_t kSetupFileCount = sizeof kSetupFiles / sizeof kSetupFiles[0];

// The saved file loads and saves to the same bytes, and the form shows it.
void checkSavedFile(mervo::MemoryFileSystem& fs, const mervo::TextScreen& screen,
                    mervo::PathEncoding encoding) {
  const std::string saved = fs.contents(mervo::kSetupFileName);
  mervo::MemoryFileSystem again;
  again.addFile(mervo::kSetupFileName, saved);
  mervo::SetupConfig config = mervo::loadSetupConfig(again);
  mervo::saveSetupConfig(again, config);
  check(again.contents(mervo::kSetupFileName) == saved,
        "a saved setup.dat loads and saves to the same bytes");

  for (int row = mervo::kPathRow; row <= mervo::kLastTextRow; ++row) {
    const std::string shown = mervo::initialFieldText(mervo::textFieldCells(config, row, encoding));
    check(screen.rowText(row).substr(mervo::kTextColumn - 1, shown.size()) == shown,
          "a text field shows the value saved, or its start marked as cut");
  }
  for (int pair = 0; pair < mervo::kPairCount; ++pair) {
    for (bool coSysop : {false, true}) {
      const int column = (coSysop ? mervo::kCoSysopColumn : mervo::kSysopColumn) + 1;
      const char shown = static_cast<char>(screen.readCell(mervo::kFirstFlagRow + pair, column));
      check(shown == (mervo::flagIsOn(config.flag(pair, coSysop)) ? 'Y' : 'N'),
            "a flag shows the value saved");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mervo::fuzz::FuzzInput input(data, size);
  const std::string& original = kSetupFiles[input.byte() % kSetupFileCount];
  const std::uint8_t options = input.byte();
  const bool diskFull = (options & 1) != 0;
  const auto encoding = (options & 2) != 0 ? mervo::PathEncoding::Utf8 : mervo::PathEncoding::Bytes;
  const std::uint8_t room = input.byte();

  mervo::fuzz::CountingFileSystem fs;
  fs.addFile(mervo::kSetupFileName, original);
  mervo::FaultInjectingFileSystem faulty(fs);
  if (diskFull) faulty.diskFullAfter(room);
  mervo::fuzz::ScriptedKeys keys(input.rest());
  mervo::TextScreen screen(&keys);

  const auto [returned, failure] =
      mervo::fuzz::runEditor([&] { mervo::runSetupEditor(screen, faulty, {}, encoding); }, screen, fs);
  const bool changed = fs.contents(mervo::kSetupFileName) != original;
  if (!keys.hasKeyCode(mervo::kKeyF10)) {
    check(fs.creates() == 0, "no file begun without a save key");
    check(!changed, "setup.dat unchanged without a save key");
  }
  if (failure) {
    check(diskFull && *failure == mervo::kDiskFull, "the only failure is a full disk while saving");
    check(!changed, "a failed save leaves setup.dat as it was");
    mervo::showRunError(screen, *failure, mervo::kLocationOutput);
  } else if (returned) {
    if (fs.creates() > 0) checkSavedFile(fs, screen, encoding);
    mervo::showClosingScreen(screen);
  }
  mervo::fuzz::checkScreen(screen);
  return 0;
}
