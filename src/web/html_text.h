#pragma once
// Text for an HTML page: escaping and numbers grouped for reading.

#include <cstdint>
#include <string>
#include <string_view>

namespace mervo {

// `text` (UTF-8) as HTML character data or attribute value: & < > " '
// escaped, so that whatever a caller named himself shows as those very
// characters.
std::string escapeHtml(std::string_view text);

// 1234567 as "1,234,567", -5 as "-5".
std::string groupedNumber(std::int64_t value);

// The length of the UTF-8 character at `at` (which must be inside `text`),
// its code point in `code`; 0 for a byte that begins no valid character
// (overlong, a surrogate, cut short).
std::size_t utf8CharAt(std::string_view text, std::size_t at, char32_t& code);

// Whether `text` is valid UTF-8 with no control characters.
bool isPlainUtf8(std::string_view text);

}  // namespace mervo
