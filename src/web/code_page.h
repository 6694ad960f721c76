#pragma once
// A board's DOS code page as UTF-8 for the web: each of the 256 byte values
// converted once by the C library's iconv.

#include <array>
#include <string>
#include <string_view>

namespace mervo {

class CodePage {
 public:
  // "437", "850", "866" (the DOS code page of that number) or a name that
  // iconv knows ("CP852", "KOI8-R"). RunError 5, with words naming
  // `fileName`, the settings file as spelled on disk, for a code page iconv
  // does not know or one that is not one byte per character.
  static CodePage named(std::string_view name, std::string_view fileName = "mervo.ini");

  // The text as UTF-8. Control bytes, which occur in names, show as the
  // glyphs a PC screen gives them (NUL as a blank) rather than going out
  // raw; a byte the code page leaves undefined shows as U+FFFD.
  std::string toUtf8(std::string_view bytes) const;

 private:
  std::array<std::string, 256> glyphs_;
};

}  // namespace mervo
