#pragma once
// UTF-8, read and written in one place: the terminal, the program's own
// art in the source, and the web page's title all go through these.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mervo {

struct Utf8Character {
  char32_t code;
  std::size_t length;  // in bytes, 1 to 4
};

// The character that starts at byte `at` of `text`; nullopt where the bytes
// there are not UTF-8: a continuation byte without its lead, a lead without
// its continuation bytes, an overlong form, a surrogate, or a code past
// U+10FFFF.
std::optional<Utf8Character> decodeUtf8(std::string_view text, std::size_t at);

// Whether `code` is a C0 or C1 control or DEL: what acts on a terminal
// rather than shows, and what JSON and a page's title may not hold as it is.
constexpr bool isControlCode(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

// Appends `code` (up to U+10FFFF) in UTF-8.
void appendUtf8(std::string& out, char32_t code);

}  // namespace mervo
