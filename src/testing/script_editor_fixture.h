#pragma once
// Test support for the script settings editor: seven settings files in
// memory, a key script, and the screen as it stood before every key.

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "script_settings/script_settings.h"
#include "script_settings/script_settings_editor.h"
#include "testing/memory_file_system.h"
#include "text/text_screen.h"

namespace mervo::testing {

inline const std::string kUp("\0H", 2);
inline const std::string kDown("\0P", 2);
inline const std::string kF10("\0D", 2);
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";

inline std::string repeat(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key;
  return keys;
}

// The files the editor starts with. No last line ends with CR LF, so every
// file that is saved changes: the save adds the line end.
inline const std::array<std::string, kScriptListCount> kStartFiles = {
    "1\r\nCALLERS\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n17",
    "0\r\nCPS\r\n20\r\n21\r\n22\r\n23\r\n24\r\n25\r\n26\r\n27",
    "1\r\nDLF\r\n30\r\n31\r\n32\r\n33\r\n34\r\n35\r\n36\r\n37\r\n38\r\n39",
    "0\r\nUPLOADERS1\r\n40\r\n41\r\n42\r\n43\r\n44\r\n45\r\n46\r\n47\r\n48\r\n49",
    "1\r\nDOWNKB\r\n50\r\n51\r\n52\r\n53\r\n54\r\n55\r\n56\r\n57\r\n58\r\n59",
    "7\r\nUPKB\r\n60\r\n61\r\n62\r\n63\r\n64\r\n65\r\n66\r\n67\r\n68\r\n69",
    "1\r\nPOSTERS\r\n70\r\n71\r\n72\r\n73\r\n74\r\n75\r\n76\r\n77",
};

inline std::string fileName(int list) {
  return std::string(kScriptLists[list - 1].fileName);
}

// Hands out the keys of a script one at a time and keeps a copy of the
// screen as it stood each time a key was asked for.
class KeyScript : public ScreenBackend {
 public:
  explicit KeyScript(std::string_view keys) {
    for (std::size_t i = 0; i < keys.size();) {
      const std::size_t length = keys[i] == '\0' ? 2 : 1;
      keys_.emplace_back(keys.substr(i, length));
      i += length;
    }
  }
  void show(const ScreenPicture&) override {}
  std::string waitKey(const ScreenPicture& screen) override {
    shots.push_back(screen);
    if (shots.size() > keys_.size()) throw std::logic_error("the key script ran out");
    return keys_[shots.size() - 1];
  }
  void beep() override { ++beeps; }
  std::size_t keyCount() const { return keys_.size(); }

  std::vector<ScreenPicture> shots;
  int beeps = 0;

 private:
  std::vector<std::string> keys_;
};

inline const std::string kV = "\xB3";  // light vertical
inline std::string dashes(int count) {
  return std::string(count, '\xC4');
}

// An 80-character row of blanks with the given texts at their columns.
inline std::string laid(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string row(TextScreen::kColumns, ' ');
  for (const auto& [column, text] : pieces) row.replace(column - 1, text.size(), text);
  return row;
}

inline std::string cells(const ScreenPicture& screen, int row, int from, int to) {
  return screen.rowText(row).substr(from - 1, to - from + 1);
}

inline void expectColors(const ScreenPicture& screen, int row, int from, int to, int fg, int bg) {
  for (int column = from; column <= to; ++column) {
    SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
    EXPECT_EQ(screen.cell(row, column).fg, fg);
    EXPECT_EQ(screen.cell(row, column).bg, bg);
  }
}

// The 9-cell setting cell of setting s.
inline std::string settingCell(const ScreenPicture& screen, int s) {
  return cells(screen, s + 1, 61, 69);
}

class ScriptEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int list = 1; list <= kScriptListCount; ++list) fs.addFile(fileName(list), kStartFiles[list - 1]);
  }

  // Runs the editor on `keys`; every key must be used.
  void run(std::string_view keys) {
    script = std::make_unique<KeyScript>(keys);
    screen.setBackend(script.get());
    runScriptSettingsEditor(screen, fs);
    screen.setBackend(nullptr);
    EXPECT_EQ(script->shots.size(), script->keyCount()) << "keys left over";
  }

  // The screen once the keys of `prefix`, the start of the script, were
  // handled: as it stood when the next key was asked for.
  const ScreenPicture& after(std::string_view prefix) const {
    return script->shots.at(KeyScript(prefix).keyCount());
  }

  void expectFilesUnchanged() {
    for (int list = 1; list <= kScriptListCount; ++list) {
      SCOPED_TRACE(fileName(list));
      EXPECT_EQ(fs.contents(fileName(list)), kStartFiles[list - 1]);
    }
  }

  MemoryFileSystem fs;
  TextScreen screen;
  std::unique_ptr<KeyScript> script;
};

}  // namespace mervo::testing
