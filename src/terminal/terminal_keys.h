#pragma once
// What the keys a terminal sends become: the key texts of the screen
// model (one character, or NUL and the PC scan code). The terminal's own
// bytes are decoded here, curses' keypad left off: one decoder for every
// terminal type, whatever its terminfo entry names, and pure logic, so
// that it is tested without a terminal.

#include <cstdint>
#include <optional>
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
  // Alt or Meta with any key. Nothing acts on it: the editors ignore it
  // and an entry beeps, as for any key without a character; it must never
  // read as the Esc that came with it.
  Alt = 255,
};

// NUL and the scan code.
std::string pcKeyText(PcKey key);

// A typed character as a key text: Enter (CR or LF) is 13, Backspace
// (BS or DEL) is 8, other codes below 32 stay as they are. A character
// beyond ASCII is taken in its code page 437 form when the input is
// Unicode, and is a meta byte (the Alt key) when it is not; nullopt when
// it must be refused (with the bell). An empty text means nothing (NUL,
// which would read as the start of a two-byte key).
std::optional<std::string> characterKey(char32_t ch, bool unicodeInput);

// After an Esc: whether the characters that followed it at once form a
// CSI or SS3 sequence (or an old-style mouse report, which ends three
// bytes after its "[M"). More: not complete yet; Done: complete (see
// escapeSequenceKey); NotASequence: the Esc came with a key of its own,
// Alt (or Meta) and that key.
enum class EscapeStep { More, Done, NotASequence };
EscapeStep escapeStep(std::string_view afterEsc);
// The key text of a complete sequence (xterm's modifier forms,
// VT220 "~" keys, rxvt's Ctrl and Shift forms, the Linux console's
// function keys), or empty for a key of no use, which is then dropped
// whole. A modifier with Alt or Meta in it makes the Alt key.
std::string escapeSequenceKey(std::string_view afterEsc);

}  // namespace mervo
