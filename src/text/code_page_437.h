#pragma once
// The IBM PC code page 437: every one of the 256 byte values as the Unicode
// glyph a PC screen shows for it, control codes included.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mervo {

char32_t cp437ToUnicode(std::uint8_t byte);
// The byte whose glyph is `code`; none for a character the code page lacks.
// Plain ASCII comes back as itself.
std::optional<std::uint8_t> unicodeToCp437(char32_t code);
// UTF-8 of a code page 437 text, each byte as its glyph (NUL as a blank).
std::string cp437ToUtf8(std::string_view text);
// The code page 437 bytes of a UTF-8 text, each character as the byte whose
// glyph it is: so that the program's own art can be written legibly in the
// source. Throws std::invalid_argument for a character the code page lacks.
std::string cp437FromUtf8(std::string_view utf8);
// The same for words from elsewhere (a path, a system's message) shown on
// the screen: a character the code page lacks shows as '?'.
std::string cp437ShownFromUtf8(std::string_view utf8);

}  // namespace mervo
