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

// A count of tenths as the page's markup writes a length: 125 as "12.5",
// 120 as "12"; not below 0.
std::string tenthsText(std::int64_t tenths);

// Whether `text` is valid UTF-8 with no control characters.
bool isPlainUtf8(std::string_view text);

}  // namespace mervo
