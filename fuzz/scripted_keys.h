#pragma once
// The keyboard of a fuzz run: the input's bytes as keys, a NUL and the
// byte after it making one key without a character (as the keyboard gives it).
// When the keys run out it throws KeysRanOut, which only the harness
// catches: an editor that neither saved nor left ends there, untouched by
// anything the harness would have to make up.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "text/text_screen.h"

namespace mervo::fuzz {

struct KeysRanOut {};

class ScriptedKeys : public ScreenBackend {
 public:
  explicit ScriptedKeys(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const std::size_t length = (bytes[i] == '\0' && i + 1 < bytes.size()) ? 2 : 1;
      keys_.emplace_back(bytes.substr(i, length));
      i += length;
    }
  }

  void show(const ScreenPicture& screen) override { checkScreen(screen); }

  std::string waitKey(const ScreenPicture& screen) override {
    checkScreen(screen);
    if (next_ >= keys_.size()) throw KeysRanOut{};
    return keys_[next_++];
  }

  void beep() override {}

  // Whether any key of the script gives `code` by the keyCode rule.
  bool hasKeyCode(int code) const {
    for (const auto& key : keys_) {
      if (TextScreen::keyCode(key) == code) return true;
    }
    return false;
  }

 private:
  std::vector<std::string> keys_;
  std::size_t next_ = 0;
};

}  // namespace mervo::fuzz
