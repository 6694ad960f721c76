#include "terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <set>

namespace mervo {
namespace {

using namespace std::string_literals;

// Curses' own numbers (ncurses 6), written out.
const CursesKeyCodes kCodes = {
    .up = 0403,
    .down = 0402,
    .left = 0404,
    .right = 0405,
    .home = 0406,
    .end = 0550,
    .insert = 0513,
    .del = 0512,
    .pageUp = 0523,
    .pageDown = 0522,
    .backspace = 0407,
    .enter = 0527,
    .backTab = 0541,
    .f0 = 0410,
    .keypadHome = 0534,
    .keypadEnd = 0537,
    .keypadPageUp = 0535,
    .keypadPageDown = 0540,
    .find = 0552,
    .select = 0601,
    .shiftLeft = 0611,
    .shiftRight = 0622,
    .shiftHome = 0607,
    .shiftEnd = 0602,
    .shiftUp = 0521,
    .shiftDown = 0520,
    .shiftInsert = 0613,
    .shiftDelete = 0603,
    .shiftPageUp = 0616,
    .shiftPageDown = 0614,
};

TEST(KeyTable, CursesKeysBecomeScanCodes) {
  KeyTable table(kCodes);
  const struct {
    int code;
    std::string text;
  } cases[] = {
      {0403, "\0\x48"s},  // Up 72
      {0402, "\0\x50"s},  // Down 80
      {0404, "\0\x4b"s},  // Left 75
      {0405, "\0\x4d"s},  // Right 77
      {0406, "\0\x47"s},  // Home 71
      {0550, "\0\x4f"s},  // End 79
      {0513, "\0\x52"s},  // Ins 82
      {0512, "\0\x53"s},  // Del 83
      {0523, "\0\x49"s},  // PgUp 73
      {0522, "\0\x51"s},  // PgDn 81
      {0411, "\0\x3b"s},  // F1 59
      {0422, "\0\x44"s},  // F10 68
      {0424, "\0\x86"s},  // F12 134
      {0534, "\0\x47"s},  // keypad Home
      {0537, "\0\x4f"s},  // keypad End
      {0552, "\0\x47"s},  // Find (Home on a VT220 keypad)
      {0601, "\0\x4f"s},  // Select (End)
      {0611, "\0\x4b"s},  // Shift+Left acts as Left
      {0521, "\0\x48"s},  // Shift+Up, which xterm's terminfo calls scroll backward
      {0520, "\0\x50"s},  // Shift+Down
      {0603, "\0\x53"s},  // Shift+Del
      {0616, "\0\x49"s},  // Shift+PgUp
      {0541, "\0\x0f"s},  // Shift+Tab 15
      {0407, "\b"},       // Backspace 8
      {0527, "\r"},       // keypad Enter 13
      {0425, ""},         // F13: no use
      {0777, ""},         // unknown
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(table.translate(c.code), c.text);
  }
}

TEST(KeyTable, AddedCodesAndKnownCodesKeepTheirMeaning) {
  KeyTable table(kCodes);
  EXPECT_FALSE(table.knows(600 + 512));
  table.add(600 + 512, PcKey::CtrlLeft);
  table.add(601 + 512, PcKey::CtrlRight);
  table.add(602 + 512, PcKey::CtrlEnd);
  table.add(0403, PcKey::CtrlEnd);                   // already Up
  EXPECT_EQ(table.translate(600 + 512), "\0\x73"s);  // 115
  EXPECT_EQ(table.translate(601 + 512), "\0\x74"s);  // 116
  EXPECT_EQ(table.translate(602 + 512), "\0\x75"s);  // 117
  EXPECT_EQ(table.translate(0403), "\0\x48"s);
}

TEST(CharacterKey, TypedCharacters) {
  const struct {
    char32_t ch;
    bool unicode;
    std::optional<std::string> text;
  } cases[] = {
      {U'a', true, "a"},
      {U'~', false, "~"},
      {U' ', false, " "},
      {13, false, "\r"},          // Enter
      {10, true, "\r"},           // Enter as LF
      {8, false, "\b"},           // Ctrl+H
      {127, true, "\b"},          // DEL: Backspace
      {27, true, "\x1b"},         // Esc
      {9, true, "\t"},            // Tab
      {3, true, "\x03"},          // Ctrl+C stays a key
      {0, true, ""},              // Ctrl+Space: nothing
      {U'\u00e9', true, "\x82"},  // e acute
      {U'\u00fc', true, "\x81"},  // u umlaut
      {U'\u2591', true, "\xb0"},  // light shade
      {U'\u00a0', true, "\xff"},  // no-break space
      {U'\u2302', true, "\x7f"},  // house: byte 127 as a character
      {U'\u00e9', false, std::nullopt},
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
      {"[" + std::string(40, '1'), EscapeStep::Done},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.afterEsc);
    EXPECT_EQ(escapeStep(c.afterEsc), c.step);
  }
}

TEST(EscapeSequences, KeysOfSequencesCursesDidNotKnow) {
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
      {"[1;3D", ""},         // Alt+Left: no use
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

TEST(EscapeSequences, ExtraSequencesAreCompleteAndDecodeToTheirKey) {
  std::set<std::string_view> seen;
  for (const auto& s : extraKeySequences()) {
    SCOPED_TRACE(s.sequence.substr(1));
    ASSERT_EQ(s.sequence[0], '\x1b');
    EXPECT_TRUE(seen.insert(s.sequence).second) << "listed twice";
    const std::string_view afterEsc = s.sequence.substr(1);
    for (std::size_t n = 1; n < afterEsc.size(); ++n)
      EXPECT_EQ(escapeStep(afterEsc.substr(0, n)), EscapeStep::More);
    EXPECT_EQ(escapeStep(afterEsc), EscapeStep::Done);
    EXPECT_EQ(escapeSequenceKey(afterEsc), pcKeyText(s.key));
  }
  for (std::string_view needed : {"\x1b[1;5D", "\x1b[1;5C", "\x1b[1;5F"}) EXPECT_TRUE(seen.count(needed));
}

}  // namespace
}  // namespace mervo
