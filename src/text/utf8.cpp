/*
 * Converts between code points and UTF-8 bytes, with the strictness on the reading side: the lead
 * byte fixes the length, and the assembled code is then checked against the ranges that length may
 * hold.
 */
#include "text/utf8.h"

namespace mervo {

namespace {

// The bytes a character with lead `lead` takes; 0 for a byte that cannot
// lead (a continuation byte, or C0, C1, F5 to FF, which only overlong or
// too large codes would use).
std::size_t lengthFromLead(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF5) return 4;
  return 0;
}

}  // namespace

std::optional<Utf8Character> decodeUtf8(std::string_view text, std::size_t at) {
  if (at >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lengthFromLead(lead);
  // `at` is below the size here, so the subtraction cannot wrap; a character cut off by the end of
  // the text is refused.
  if (length == 0 || text.size() - at < length) return std::nullopt;
  // Keeps the lead's payload bits: 5, 4 or 3 for lengths 2, 3 and 4. For E2 94 82 that is 2, then
  // 0x94, then 0x2502.
  char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  // Length 2 needs no test, since lengthFromLead already refuses C0 and C1.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code < 0xE000;
  if (overlong || surrogate || code > 0x10FFFF) return std::nullopt;
  return Utf8Character{code, length};
}

// Uses the shortest form that holds the code: 0xC4 becomes C3 84, its top two bits in the lead and
// the low six after it.
void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace mervo
