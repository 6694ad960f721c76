// The setup editor, through the driver as the command word SETUP starts
// it, on a valid setup.dat and arbitrary keys. It may end by Esc, by a
// save, by Ctrl+C in an entry, or because the keys ran out; in every case
// the screen stays whole, no output file stays open, and without a save
// key (code 68: F10 or a typed D) no file is even begun and setup.dat is
// byte for byte as it was. A saved setup.dat is 19 lines that load and
// save again to the same bytes. With a full disk injected, a save fails
// with error 61 at location 137 and setup.dat stays as it was.
//
// Input: which setup.dat, options (bit 0: the disk fills after the number
// of bytes in the next byte), then the keys.

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "config/setup_config.h"
#include "counting_file_system.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "run/driver.h"
#include "run/error_trap.h"
#include "run/run_error.h"
#include "scripted_keys.h"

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

void checkSetupFile(mervo::MemoryFileSystem& fs) {
  const std::string saved = fs.contents(mervo::kSetupFileName);
  mervo::MemoryFileSystem again;
  again.addFile(mervo::kSetupFileName, saved);
  mervo::saveSetupConfig(again, mervo::loadSetupConfig(again));
  check(again.contents(mervo::kSetupFileName) == saved,
        "a saved setup.dat loads and saves to the same bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mervo::fuzz::FuzzInput input(data, size);
  const std::string& original = kSetupFiles[input.byte() % kSetupFileCount];
  const std::uint8_t options = input.byte();
  const bool diskFull = (options & 1) != 0;
  const std::uint8_t room = input.byte();

  mervo::fuzz::CountingFileSystem fs;
  fs.addFile(mervo::kSetupFileName, original);
  if (diskFull) fs.diskFullAfter(room);
  mervo::fuzz::ScriptedKeys keys(input.rest());
  mervo::TextScreen screen(&keys);
  std::ostringstream out, err;
  mervo::ProgramIo io{fs, true, out, err, [] { return 0; }};

  int status = -1;
  try {
    status = mervo::runProgram("SETUP", screen, io);
  } catch (const mervo::fuzz::KeysRanOut&) {
  } catch (const mervo::ProgramInterrupted& interrupted) {
    check(interrupted.signal() == SIGINT, "Ctrl+C is SIGINT");
  }

  mervo::fuzz::checkScreen(screen);
  mervo::fuzz::checkCells(screen);
  check(fs.openOutputs() == 0, "no output file left open");
  const bool changed = fs.contents(mervo::kSetupFileName) != original;
  if (!keys.hasKeyCode(mervo::kKeyF10)) {
    check(fs.creates() == 0, "no file begun without a save key");
    check(!changed, "setup.dat unchanged without a save key");
  }
  if (status == mervo::kExitTrapped) {
    check(diskFull && io.trappedMessage == mervo::runErrorText(mervo::kDiskFull, mervo::kLocationOutput),
          "the only failure is a full disk while saving, at location 137");
    check(!changed, "a failed save leaves setup.dat as it was");
  }
  if (changed) checkSetupFile(fs);
  return 0;
}
