#pragma once
// What the keys a terminal sends become: the pollKey texts of the screen
// model (one character, or NUL and the PC scan code). Pure logic on key
// numbers, so that it is tested without a terminal; the backend passes in
// the numbers curses uses.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mervo {

// PC scan codes of the keys that have no character.
enum class PcKey : std::uint8_t {
  F1 = 59,
  F2 = 60,
  F3 = 61,
  F4 = 62,
  F5 = 63,
  F6 = 64,
  F7 = 65,
  F8 = 66,
  F9 = 67,
  F10 = 68,
  Home = 71,
  Up = 72,
  PageUp = 73,
  Left = 75,
  Right = 77,
  End = 79,
  Down = 80,
  PageDown = 81,
  Insert = 82,
  Delete = 83,
  ShiftTab = 15,
  CtrlLeft = 115,
  CtrlRight = 116,
  CtrlEnd = 117,
  F11 = 133,
  F12 = 134,
};

// NUL and the scan code.
std::string pcKeyText(PcKey key);

// The values of curses' own key numbers (KEY_UP and so on).
struct CursesKeyCodes {
  int up, down, left, right, home, end, insert, del, pageUp, pageDown;
  int backspace, enter, backTab;
  int f0;                                                    // KEY_F0: function key n is f0 + n
  int keypadHome, keypadEnd, keypadPageUp, keypadPageDown;   // KEY_A1, KEY_C1, KEY_A3, KEY_C3
  int find, select;                                          // what VT220 keypads call Home and End
  int shiftLeft, shiftRight, shiftHome, shiftEnd;            // Shift with a cursor key acts as the key
  int shiftUp, shiftDown;                                    // KEY_SR, KEY_SF: what xterm calls them
  int shiftInsert, shiftDelete, shiftPageUp, shiftPageDown;  // KEY_SIC, KEY_SDC, KEY_SPREVIOUS, KEY_SNEXT
};

// Curses key numbers and the pollKey texts they stand for.
class KeyTable {
 public:
  // The keys curses knows by name.
  explicit KeyTable(const CursesKeyCodes& codes);
  // A further key number (one that define_key or an extended terminfo
  // capability gave); a number already known keeps its meaning.
  void add(int code, PcKey key);
  bool knows(int code) const { return texts_.count(code) != 0; }
  // The pollKey text of a curses key number; empty for a key the program
  // has no use for (it is then ignored).
  std::string translate(int code) const;

 private:
  std::map<int, std::string> texts_;
};

// A typed character as a pollKey text: Enter (CR or LF) is 13, Backspace
// (BS or DEL) is 8, other codes below 32 stay as they are. A character
// beyond ASCII is taken in its code page 437 form when the input is
// Unicode; nullopt when it must be refused (with the bell). An empty text
// means nothing (NUL, which would read as the start of a two-byte key).
std::optional<std::string> characterKey(char32_t ch, bool unicodeInput);

// Escape sequences of keys that terminfo entries often lack (Ctrl+Left,
// Ctrl+Right, Ctrl+End on screen and tmux entries; Home and End as tmux
// sends them to programs that believe they are on an xterm), so that the
// backend defines them and they never arrive as a lone Esc and junk.
struct KeySequence {
  std::string_view sequence;
  PcKey key;
};
std::span<const KeySequence> extraKeySequences();

// After an Esc that curses matched with no key: whether the characters
// that followed it at once form a CSI or SS3 sequence. More: not complete
// yet; Done: complete (see escapeSequenceKey); NotASequence: the Esc stands
// alone and the characters are typed keys.
enum class EscapeStep { More, Done, NotASequence };
EscapeStep escapeStep(std::string_view afterEsc);
// The pollKey text of a complete sequence (xterm's modifier forms,
// VT220 "~" keys, rxvt's Ctrl forms), or empty for a key of no use, which
// is then dropped whole.
std::string escapeSequenceKey(std::string_view afterEsc);

}  // namespace mervo
