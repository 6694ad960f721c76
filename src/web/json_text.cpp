/*
 * Builds a JSON string one decoded character at a time, each copied, escaped or replaced.
 */
#include "web/json_text.h"

#include "text/utf8.h"

namespace mervo {

namespace {

// Writes only the low two hex digits, so the code must be below 0x100; control codes end at 0x9F.
void hexEscape(std::string& out, char32_t code) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u00";
  out += kHex[(code >> 4) & 0xF];
  out += kHex[code & 0xF];
}

}  // namespace

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  for (std::size_t i = 0; i < text.size();) {
    const auto character = decodeUtf8(text, i);
    if (!character) {
      out += "\xEF\xBF\xBD";
      // One byte only, so that a valid character right after a bad byte is kept.
      ++i;
      continue;
    }
    const char32_t code = character->code;
    const std::size_t length = character->length;
    if (code == '"' || code == '\\') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (isControlCode(code)) {
      hexEscape(out, code);
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  out += '"';
  return out;
}

}  // namespace mervo
