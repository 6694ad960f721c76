#pragma once
// The rules by which numbers become text, lines are laid out in print
// zones, and a number is read back out of a text.

#include <cstdint>
#include <string>
#include <string_view>

// The ASCII case fold lives in base; the text helpers' users have it here too.
#include "base/ascii.h"

namespace mervo {

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr int kZoneWidth = 14;

// Decimal text of a whole number: "-" and digits, no blank, no "+".
std::string numberText(std::int64_t value);

// Numeric value of the number at the start of `text`: &H hex, &O / &digit
// octal, otherwise decimal with blanks inside skipped and an optional
// exponent (E or D). No number gives 0.
double numericValue(std::string_view text);

// Nearest whole number, halves to the even neighbour, as a 32-bit integer.
// Throws RunError 6 when it does not fit.
std::int32_t roundToInt32(double value);

// Removes blanks (0x20 only) at the start, the end, or both.
std::string_view trimLeft(std::string_view text);
std::string_view trimRight(std::string_view text);
std::string_view trim(std::string_view text);

// The column after `text` is written from `column`: bytes of 0x20 and
// above take a column, a CR goes back to 0, other control bytes take none.
// Inline: the user list counts every card's values by it.
inline int columnAfter(int column, std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\r') {
      column = 0;
    } else if (byte >= 0x20) {
      ++column;
    }
  }
  return column;
}

// Builds lines of text with 14-column print zones. The column counts the
// bytes of 0x20 and above since the last CR.
class ZonedWriter {
 public:
  void put(std::string_view text);
  void putZoned(std::string_view text);
  void endLine(std::string_view text = {});

  int column() const { return column_; }
  // The bytes written so far; take() hands them over and clears them.
  const std::string& bytes() const { return bytes_; }
  std::string take();

 private:
  std::string bytes_;
  int column_ = 0;
};

}  // namespace mervo
