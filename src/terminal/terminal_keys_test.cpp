#include "terminal/terminal_keys.h"

#include <gtest/gtest.h>

namespace mervo {
namespace {

using namespace std::string_literals;

TEST(CharacterKey, TypedCharacters) {
  const struct {
    char32_t ch;
    bool unicode;
    std::optional<std::string> text;
  } cases[] = {
      {U'a', true, "a"},
      {U'~', false, "~"},
      {U' ', false, " "},
      {13, false, "\r"},                // Enter
      {10, true, "\r"},                 // Enter as LF
      {8, false, "\b"},                 // Ctrl+H
      {127, true, "\b"},                // DEL: Backspace
      {27, true, "\x1b"},               // Esc
      {9, true, "\t"},                  // Tab
      {3, true, "\x03"},                // Ctrl+C stays a key
      {0, true, ""},                    // Ctrl+Space: nothing
      {U'\u00e9', true, "\x82"},        // e acute
      {U'\u00fc', true, "\x81"},        // u umlaut
      {U'\u2591', true, "\xb0"},        // light shade
      {U'\u00a0', true, "\xff"},        // no-break space
      {U'\u2302', true, "\x7f"},        // house: byte 127 as a character
      {U'\u00e9', false, "\0\xff"s},    // a meta byte: Alt
      {0xf3, false, "\0\xff"s},         // Meta+s
      {U'\u20ac', true, std::nullopt},  // euro: not in the code page
      {U'\u263a', true, std::nullopt},  // smiley: the glyph of control code 1
      {U'\u4e2d', true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.ch));
    EXPECT_EQ(characterKey(c.ch, c.unicode), c.text);
  }
}

TEST(EscapeSequences, WhereASequenceEnds) {
  const struct {
    std::string afterEsc;
    EscapeStep step;
  } cases[] = {
      {"", EscapeStep::More},
      {"[", EscapeStep::More},
      {"O", EscapeStep::More},
      {"[1", EscapeStep::More},
      {"[1;5", EscapeStep::More},
      {"[1;5D", EscapeStep::Done},
      {"[15;2~", EscapeStep::Done},
      {"[2$", EscapeStep::Done},
      {"[A", EscapeStep::Done},
      {"[[", EscapeStep::More},
      {"[[A", EscapeStep::Done},
      {"O5", EscapeStep::More},
      {"O5D", EscapeStep::Done},
      {"OP", EscapeStep::Done},
      {"a", EscapeStep::NotASequence},
      {"\x1b", EscapeStep::NotASequence},
      {"[M", EscapeStep::More},  // old mouse report: three bytes follow
      {"[M !", EscapeStep::More},
      {"[M !!", EscapeStep::Done},
      {"[" + std::string(40, '1'), EscapeStep::Done},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.afterEsc);
    EXPECT_EQ(escapeStep(c.afterEsc), c.step);
  }
}

TEST(EscapeSequences, KeysOfSequences) {
  const struct {
    std::string afterEsc;
    std::string text;
  } cases[] = {
      {"[1;5D", "\0\x73"s},  // xterm Ctrl+Left 115
      {"[1;5C", "\0\x74"s},  // Ctrl+Right 116
      {"[1;5F", "\0\x75"s},  // Ctrl+End 117
      {"[1;5H", ""},         // Ctrl+Home: no use
      {"[5D", "\0\x73"s},    // old xterm form
      {"O5C", "\0\x74"s},
      {"Od", "\0\x73"s},  // rxvt
      {"Oc", "\0\x74"s},
      {"[8^", "\0\x75"s},  // rxvt Ctrl+End
      {"[4;5~", "\0\x75"s},
      {"[1;3D", "\0\xff"s},  // Alt+Left: Alt
      {"[1;9A", "\0\xff"s},  // Meta+Up
      {"[3;7~", "\0\xff"s},  // Ctrl+Alt+Del
      {"[a", "\0\x48"s},     // rxvt Shift+Up acts as Up
      {"[d", "\0\x4b"s},     // rxvt Shift+Left
      {"[A", "\0\x48"s},
      {"[B", "\0\x50"s},
      {"OC", "\0\x4d"s},
      {"OP", "\0\x3b"s},  // F1
      {"[11~", "\0\x3b"s},
      {"[17~", "\0\x40"s},  // F6
      {"[24~", "\0\x86"s},  // F12
      {"[2~", "\0\x52"s},   // Ins
      {"[5~", "\0\x49"s},   // PgUp
      {"[6~", "\0\x51"s},   // PgDn
      {"[7~", "\0\x47"s},   // rxvt Home
      {"[8~", "\0\x4f"s},   // rxvt End
      {"[H", "\0\x47"s},
      {"[F", "\0\x4f"s},
      {"[M !!", ""},         // old mouse report
      {"[1;5A", ""},         // Ctrl+Up: no use
      {"[2$", "\0\x52"s},    // rxvt Shift+Ins
      {"[1;2A", "\0\x48"s},  // Shift+Up acts as Up
      {"[1;6D", ""},         // Ctrl+Shift+Left: no use
      {"[1~", "\0\x47"s},    // Home as tmux sends it
      {"[4~", "\0\x4f"s},    // End
      {"[3;2~", "\0\x53"s},  // Shift+Del
      {"[21~", "\0\x44"s},   // F10
      {"[21;2~", ""},        // Shift+F10 is no F10
      {"OH", "\0\x47"s},
      {"OM", "\r"},        // keypad Enter
      {"[[A", "\0\x3b"s},  // Linux console F1
      {"[[E", "\0\x3f"s},  // F5
      {"[Z", "\0\x0f"s},   // Shift+Tab
      {"[15;2~", ""},      // Shift+F5
      {"[99~", ""},
      {"[<0;10;5M", ""},  // mouse report
      {"[?1;2c", ""},     // device attributes
      {"[200~", ""},      // bracketed paste
      {"[", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.afterEsc);
    EXPECT_EQ(escapeSequenceKey(c.afterEsc), c.text);
  }
}

}  // namespace
}  // namespace mervo
