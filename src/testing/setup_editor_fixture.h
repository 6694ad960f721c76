#pragma once
// Shared by the setup editor's tests: a setup.dat in a memory file system, a
// screen without a terminal fed scripted keys, and ways to look at both.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/setup_editor.h"
#include "testing/memory_file_system.h"
#include "testing/pc_keys.h"
#include "text/text_screen.h"

namespace mervo {

// `count` copies of `text`.
inline std::string times(int count, const std::string& text) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// Each line followed by CR LF.
inline std::string crlfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

// Flags, pair by pair (SysOp, CoSysOp), shown as:
//   Statistics Y N, Callers N Y, DL files Y Y, DL KB N N,
//   UL files N Y ("Y" is not "1"), UL KB N Y (empty), Posters Y N ("01"),
//   CPS N N ("1 " with a trailing blank).
// clang-format off
inline const std::vector<std::string> kSampleLines = {
    "C:\\TORNADO\\Files", "255", "AbC",
    "1", "0",   "0", "1",   "1", "1",   "0", "0",
    "Y", "1",   "", "1",    "1", "01",  "1 ", "0",
};
// clang-format on

class SetupEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { fs.addFile("setup.dat", crlfLines(kSampleLines)); }

  // Runs the editor on `keys`; the script must end with Esc or F10.
  void run(const std::string& keys) {
    screen.queueKeys(keys);
    runSetupEditor(screen, fs, {}, pathEncoding);
  }

  std::string text(int row, int column, int width) const {
    return screen.rowText(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(width));
  }

  // The cells on a cyan background as "row:first-last" (several separated
  // by blanks); "!" marks a range whose letters are not all blue.
  std::string highlight() const {
    std::string out;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      for (int column = 1; column <= TextScreen::kColumns; ++column) {
        if (screen.cell(row, column).bg == 0) continue;
        int last = column;
        bool blue = true;
        while (last <= TextScreen::kColumns && screen.cell(row, last).bg == 3) {
          blue = blue && screen.cell(row, last).fg == 1;
          ++last;
        }
        if (!out.empty()) out += " ";
        out += std::to_string(row) + ":" + std::to_string(column) + "-" + std::to_string(last - 1);
        if (!blue) out += "!";
        column = last - 1;
      }
    }
    return out;
  }

  // Foreground colours of `width` cells as hex digits.
  std::string colours(int row, int column, int width) const {
    std::string out;
    for (int i = 0; i < width; ++i) out += "0123456789abcdef"[screen.cell(row, column + i).fg];
    return out;
  }

  MemoryFileSystem fs;
  TextScreen screen;
  // How the file system names its files: as on a terminal that is not
  // UTF-8 unless a test says otherwise.
  PathEncoding pathEncoding = PathEncoding::Bytes;
};

}  // namespace mervo
