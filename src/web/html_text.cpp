/*
 * Turns text and numbers into strings for HTML markup, and tests whether text is clean UTF-8. The
 * functions share no state and can be called in any order. Escaping does not check the encoding:
 * broken bytes pass through it unchanged.
 */
#include "web/html_text.h"

#include "text/utf8.h"

namespace mervo {

std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Going byte by byte is enough, because every byte of a multibyte UTF-8 character is 0x80 or
  // above and matches no case.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string groupedNumber(std::int64_t value) {
  const bool negative = value < 0;
  // Unsigned, so that the smallest value has a magnitude too.
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string reversed;
  int digits = 0;
  do {
    // Digits come lowest first, so 1000 builds up as "000,1" before it is turned round.
    if (digits > 0 && digits % 3 == 0) reversed += ',';
    reversed += static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++digits;
  } while (magnitude > 0);
  if (negative) reversed += '-';
  return {reversed.rbegin(), reversed.rend()};
}

std::string tenthsText(std::int64_t tenths) {
  return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "");
}

bool isPlainUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto character = decodeUtf8(text, i);
    if (!character) return false;
    if (isControlCode(character->code)) return false;
    i += character->length;
  }
  return true;
}

}  // namespace mervo
