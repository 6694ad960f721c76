#include "terminal/terminal_keys.h"

#include <map>
#include <vector>

#include "text/code_page_437.h"

namespace mervo {

std::string pcKeyText(PcKey key) {
  return std::string{'\0', static_cast<char>(key)};
}

std::optional<std::string> characterKey(char32_t ch, bool unicodeInput) {
  if (ch == 0) return std::string();
  if (ch == '\n' || ch == '\r') return std::string("\r");
  if (ch == '\b' || ch == 0x7F) return std::string("\b");
  if (ch < 0x7F) return std::string(1, static_cast<char>(ch));
  if (!unicodeInput) return pcKeyText(PcKey::Alt);
  auto byte = unicodeToCp437(ch);
  // A glyph of a control code would act as that control key: refused.
  if (!byte || *byte < 32) return std::nullopt;
  return std::string(1, static_cast<char>(*byte));
}

namespace {

constexpr std::size_t kLongestSequence = 32;
constexpr int kAltBit = 2;
constexpr int kMetaBit = 8;
constexpr std::size_t kOldMouseReport = 5;  // "[M" and three bytes

bool isFinalByte(char c) {
  return c >= 0x40 && c <= 0x7E;
}
bool isParameterByte(char c) {
  return c >= 0x20 && c <= 0x3F;
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The numbers of a CSI parameter text ("1;5"); an empty field is 0.
std::vector<int> parameters(std::string_view text) {
  std::vector<int> values(1, 0);
  for (char c : text) {
    if (c == ';') {
      values.push_back(0);
    } else if (isDigit(c) && values.back() < 10000) {
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  return values;
}

// xterm's modifier parameter is 1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta.
// A PC keyboard gives Shift with a cursor key the plain key's scan code,
// and Ctrl with Left, Right and End codes of their own; Alt and Meta make
// the Alt key, as they do with a typed key. Every other combination is of
// no use here and is dropped.
std::optional<PcKey> modified(PcKey key, int modifier) {
  if (modifier <= 1) return key;
  if ((modifier - 1) & (kAltBit | kMetaBit)) return PcKey::Alt;
  const bool function = key == PcKey::ShiftTab || (key >= PcKey::F1 && key <= PcKey::F10) ||
                        key == PcKey::F11 || key == PcKey::F12;
  if (modifier == 2 && !function) return key;
  if (modifier != 5) return std::nullopt;
  switch (key) {
    case PcKey::Left:
      return PcKey::CtrlLeft;
    case PcKey::Right:
      return PcKey::CtrlRight;
    case PcKey::End:
      return PcKey::CtrlEnd;
    default:
      return std::nullopt;
  }
}

constexpr int kShift = 2;
constexpr int kCtrl = 5;

// The key of a final letter of the cursor keys (CSI or SS3 form).
std::optional<PcKey> letterKey(char letter) {
  switch (letter) {
    case 'A':
      return PcKey::Up;
    case 'B':
      return PcKey::Down;
    case 'C':
      return PcKey::Right;
    case 'D':
      return PcKey::Left;
    case 'H':
      return PcKey::Home;
    case 'F':
      return PcKey::End;
    case 'P':
      return PcKey::F1;
    case 'Q':
      return PcKey::F2;
    case 'R':
      return PcKey::F3;
    case 'S':
      return PcKey::F4;
    case 'Z':
      return PcKey::ShiftTab;
    default:
      return std::nullopt;
  }
}

// The key of a VT220 "CSI n ~" number.
std::optional<PcKey> tildeKey(int number) {
  static const std::map<int, PcKey> keys = {
      {1, PcKey::Home},     {2, PcKey::Insert}, {3, PcKey::Delete}, {4, PcKey::End},  {5, PcKey::PageUp},
      {6, PcKey::PageDown}, {7, PcKey::Home},   {8, PcKey::End},    {11, PcKey::F1},  {12, PcKey::F2},
      {13, PcKey::F3},      {14, PcKey::F4},    {15, PcKey::F5},    {17, PcKey::F6},  {18, PcKey::F7},
      {19, PcKey::F8},      {20, PcKey::F9},    {21, PcKey::F10},   {23, PcKey::F11}, {24, PcKey::F12},
  };
  auto it = keys.find(number);
  if (it == keys.end()) return std::nullopt;
  return it->second;
}

std::string keyText(std::optional<PcKey> key) {
  return key ? pcKeyText(*key) : std::string();
}

std::string csiKey(std::string_view body, char final) {
  if (!body.empty() && !isDigit(body[0]) && body[0] != ';') return {};  // private: mouse, reports
  const std::vector<int> values = parameters(body);
  if (final == '~' || final == '^' || final == '$') {
    auto key = tildeKey(values[0]);
    if (!key) return {};
    // rxvt marks Ctrl and Shift by the final byte, xterm by a parameter.
    int modifier = final == '^' ? kCtrl : final == '$' ? kShift : values.size() > 1 ? values[1] : 1;
    return keyText(modified(*key, modifier));
  }
  if (final >= 'a' && final <= 'd' && body.empty())
    return keyText(letterKey(static_cast<char>(final - 32)));  // rxvt Shift
  auto key = letterKey(final);
  if (!key) return {};
  // "CSI 1 ; m D" and the older "CSI m D" both carry the modifier last.
  return keyText(modified(*key, values.back()));
}

std::string ss3Key(std::string_view body) {
  const char final = body.back();
  if (final == 'd') return pcKeyText(PcKey::CtrlLeft);  // rxvt
  if (final == 'c') return pcKeyText(PcKey::CtrlRight);
  if (final == 'M') return "\r";  // keypad Enter
  auto key = letterKey(final);
  if (!key) return {};
  return keyText(modified(*key, parameters(body.substr(0, body.size() - 1)).back()));
}

}  // namespace

EscapeStep escapeStep(std::string_view afterEsc) {
  if (afterEsc.empty()) return EscapeStep::More;
  const char introducer = afterEsc[0];
  if (introducer != '[' && introducer != 'O') return EscapeStep::NotASequence;
  if (afterEsc.size() == 1) return EscapeStep::More;
  if (afterEsc.size() >= kLongestSequence) return EscapeStep::Done;
  if (introducer == '[' && afterEsc[1] == 'M') {
    return afterEsc.size() < kOldMouseReport ? EscapeStep::More : EscapeStep::Done;
  }
  if (introducer == '[' && afterEsc[1] == '[') {  // Linux console F1 to F5
    return afterEsc.size() < 3 ? EscapeStep::More : EscapeStep::Done;
  }
  const char last = afterEsc.back();
  if (introducer == 'O') return isDigit(last) || last == ';' ? EscapeStep::More : EscapeStep::Done;
  if (last == '$') return EscapeStep::Done;  // rxvt ends its Shift forms so
  return isParameterByte(last) ? EscapeStep::More : EscapeStep::Done;
}

std::string escapeSequenceKey(std::string_view afterEsc) {
  if (afterEsc.size() < 2) return {};
  const char final = afterEsc.back();
  if (afterEsc[0] == 'O') return ss3Key(afterEsc.substr(1));
  if (afterEsc[0] != '[' || !(isFinalByte(final) || final == '$')) return {};
  if (afterEsc[1] == 'M') return {};  // a mouse report
  if (afterEsc.size() == 3 && afterEsc[1] == '[') {
    if (final >= 'A' && final <= 'E') return pcKeyText(static_cast<PcKey>(59 + (final - 'A')));
    return {};
  }
  return csiKey(afterEsc.substr(1, afterEsc.size() - 2), final);
}

}  // namespace mervo
