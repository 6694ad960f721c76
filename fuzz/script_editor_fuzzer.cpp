// The script settings editor on seven valid settings files and arbitrary
// keys. It may end by Esc, by a save, by Ctrl+C in an entry, or because the
// keys ran out; in every case the screen stays whole and no output file
// stays open; without a save key (code 68: F10 or a typed D) no file is
// even begun and all seven files are byte for byte as they were. After a
// save every file loads and saves again to the same bytes, and the
// settings column showed the saved values of the highlighted list. With a
// full disk injected, the only failure is error 61, and it leaves all seven
// files as they were. The closing screen or the error trap's message
// follows, as the driver would show it.
//
// Input: which set of files, options (bit 0: the disk fills after the
// number of bytes in the next two bytes), then the keys.

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/run_error.h"
#include "counting_file_system.h"
#include "editor_run.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "run/closing_screen.h"
#include "run/error_trap.h"
#include "script_settings/script_editor_screen.h"
#include "script_settings/script_settings.h"
#include "script_settings/script_settings_editor.h"
#include "scripted_keys.h"
#include "testing/fault_injecting_file_system.h"

namespace {

using mervo::fuzz::check;
using namespace std::string_literals;

using FileSet = std::array<std::string, mervo::kScriptListCount>;

// In list order (topcall, topcps, topdlf, topulf, topdlkb, topulkb,
// toppost). The packaged samples; files whose last line has no CR LF and
// whose first setting is neither 0 nor 1; values longer than their cells,
// one long enough to wrap below the settings box, extra lines, NUL bytes,
// a Ctrl-Z and code page letters.
const FileSet kFileSets[] = {
    {
        "1\r\ntopcall\r\n6\r\n10\r\n6\r\n50\r\n14\r\n1\r\n7\r\n0\r\n"s,
        "1\r\ntopcps\r\n6\r\n10\r\n6\r\n50\r\n14\r\n1\r\n7\r\n0\r\n"s,
        "1\r\ntopdlf\r\n6\r\n10\r\n6\r\n45\r\n6\r\n60\r\n14\r\n1\r\n7\r\n0\r\n"s,
        "1\r\ntopulf\r\n6\r\n10\r\n6\r\n45\r\n6\r\n60\r\n14\r\n1\r\n7\r\n0\r\n"s,
        "1\r\ntopdlkb\r\n6\r\n10\r\n6\r\n45\r\n6\r\n60\r\n14\r\n1\r\n7\r\n0\r\n"s,
        "1\r\ntopulkb\r\n6\r\n10\r\n6\r\n45\r\n6\r\n60\r\n14\r\n1\r\n7\r\n0\r\n"s,
        "1\r\ntoppost\r\n6\r\n10\r\n6\r\n50\r\n14\r\n1\r\n7\r\n0\r\n"s,
    },
    {
        "1\r\nCALLERS\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n17"s,
        "0\r\nCPS\r\n20\r\n21\r\n22\r\n23\r\n24\r\n25\r\n26\r\n27"s,
        "1\r\nDLF\r\n30\r\n31\r\n32\r\n33\r\n34\r\n35\r\n36\r\n37\r\n38\r\n39"s,
        "0\r\nUPLOADERS1\r\n40\r\n41\r\n42\r\n43\r\n44\r\n45\r\n46\r\n47\r\n48\r\n49"s,
        "1\r\nDOWNKB\r\n50\r\n51\r\n52\r\n53\r\n54\r\n55\r\n56\r\n57\r\n58\r\n59"s,
        "7\r\nUPKB\r\n60\r\n61\r\n62\r\n63\r\n64\r\n65\r\n66\r\n67\r\n68\r\n69"s,
        "1\r\nPOSTERS\r\n70\r\n71\r\n72\r\n73\r\n74\r\n75\r\n76\r\n77"s,
    },
    {
        " Y\r\nA FILE NAME FAR LONGER THAN ITS CELL\r\n\r\n-1\r\n&H10\r\n1e3\r\n\x8e\x99\r\n1\r\n2\r\n3\r\nextra\r\n"s,
        "1\0\r\n\0cps\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\x1a"s
        "ignored\r\n"s,
        "10\r\ndlf\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n" + std::string(300, 'W') + "\r\n",
        "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"s,
        "1\r\nkb\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n"s,
        "0\r\nkb2\r\n        \r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n\"10\""s,
        "1\r\npost,comma\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"s,
    },
};
constexpr std::size_t kFileSetCount = sizeof kFileSets / sizeof kFileSets[0];

std::string fileName(int index) {
  return std::string(mervo::kScriptLists[index].fileName);
}

// The list whose row is highlighted (blue on cyan), or 0 when none is.
int highlightedList(const mervo::TextScreen& screen) {
  for (int list = 1; list <= mervo::kScriptListCount; ++list) {
    if (screen.cell(list + mervo::kListRowOffset, mervo::kListCellColumn).bg == 3) return list;
  }
  return 0;
}

// Every saved file loads and saves to the same bytes, and the settings
// column shows the saved values of the highlighted list.
void checkSavedFiles(mervo::MemoryFileSystem& fs, const mervo::TextScreen& screen) {
  const mervo::ScriptSettingsTable table = mervo::loadScriptSettings(fs);
  for (int i = 0; i < mervo::kScriptListCount; ++i) {
    const mervo::TopListKey list = mervo::kScriptLists[i].list;
    check(fs.contents(fileName(i)) == mervo::scriptSettingsFileBytes(list, table[list]),
          "a saved settings file loads and saves to the same bytes");
  }
  const int current = highlightedList(screen);
  check(current != 0, "a list is highlighted when the editor saves");
  const mervo::ScriptSettings& settings = table[mervo::kScriptLists[current - 1].list];
  const bool yes = settings.setting(1) == "1";
  check(screen.readCell(1 + mervo::kSettingRowOffset, mervo::kValueColumn) == (yes ? 'Y' : 'N'),
        "setting 1 shows the value saved");
  for (int setting = 2; setting <= mervo::kScriptSettingCount; ++setting) {
    const std::string shown = mervo::shownValue(settings.setting(setting));
    check(screen.rowText(setting + mervo::kSettingRowOffset).substr(mervo::kValueColumn - 1, shown.size()) ==
              shown,
          "a setting shows the value saved, or its start marked as cut");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mervo::fuzz::FuzzInput input(data, size);
  const FileSet& original = kFileSets[input.byte() % kFileSetCount];
  const std::uint8_t options = input.byte();
  const bool diskFull = (options & 1) != 0;
  const std::uint16_t room = input.word();

  mervo::fuzz::CountingFileSystem fs;
  for (int i = 0; i < mervo::kScriptListCount; ++i) fs.addFile(fileName(i), original[i]);
  mervo::FaultInjectingFileSystem faulty(fs);
  if (diskFull) faulty.diskFullAfter(room);
  mervo::fuzz::ScriptedKeys keys(input.rest());
  mervo::TextScreen screen(&keys);

  const auto [returned, failure] =
      mervo::fuzz::runEditor([&] { mervo::runScriptSettingsEditor(screen, faulty); }, screen, fs);
  bool changed = false;
  for (int i = 0; i < mervo::kScriptListCount; ++i)
    changed = changed || fs.contents(fileName(i)) != original[i];
  if (!keys.hasKeyCode(mervo::kKeyF10)) {
    check(fs.creates() == 0, "no file begun without a save key");
    check(!changed, "settings files unchanged without a save key");
  }
  if (failure) {
    check(diskFull && *failure == mervo::kDiskFull, "the only failure is a full disk while saving");
    check(!changed, "a failed save leaves all seven files as they were");
    mervo::showRunError(screen, *failure, mervo::kLocationOutput);
  } else if (returned) {
    if (fs.creates() > 0) checkSavedFiles(fs, screen);
    mervo::showClosingScreen(screen);
  }
  mervo::fuzz::checkScreen(screen);
  return 0;
}
