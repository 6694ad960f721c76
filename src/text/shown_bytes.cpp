#include "text/shown_bytes.h"

#include <optional>

#include "text/utf8.h"

namespace mervo {

namespace {

// The length of the well-formed UTF-8 character of a printable code point
// at the start of `bytes`, or 0: C0 and C1 controls and DEL are not
// printable.
std::size_t printableCharacterAt(std::string_view bytes) {
  const std::optional<Utf8Character> character = decodeUtf8(bytes, 0);
  if (!character) return 0;
  return isControlCode(character->code) ? 0 : character->length;
}

std::string escapedBytes(std::string_view bytes, bool keepLineEnds) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(bytes.size());
  while (!bytes.empty()) {
    std::size_t length = keepLineEnds && bytes[0] == '\n' ? 1 : printableCharacterAt(bytes);
    if (length > 0) {
      shown.append(bytes.substr(0, length));
    } else {
      const auto byte = static_cast<unsigned char>(bytes[0]);
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
      length = 1;
    }
    bytes.remove_prefix(length);
  }
  return shown;
}

}  // namespace

std::string shownBytes(std::string_view bytes) {
  return escapedBytes(bytes, true);
}

std::string shownInLine(std::string_view bytes) {
  return escapedBytes(bytes, false);
}

}  // namespace mervo
