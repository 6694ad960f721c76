#include "text/text_format.h"

#include <charconv>
#include <cmath>

#include "base/run_error.h"

namespace mervo {

std::string numberText(std::int64_t value) {
  // The longest value, "-9223372036854775808", takes 20 characters. to_chars writes no closing
  // NUL, so the string is built from the end it returns.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// The value of hexadecimal digit `c`; -1 for none.
int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "&H1F", "&O17", "&17": whole numbers in another base, no blanks inside.
double basedValue(std::string_view text) {
  std::size_t i = 1;
  int base = 8;
  if (i < text.size() && (text[i] == 'H' || text[i] == 'h')) {
    base = 16;
    ++i;
  } else if (i < text.size() && (text[i] == 'O' || text[i] == 'o')) {
    ++i;
  }
  // A digit of this base; -1 for none (an 8 or a 9 ends an octal number).
  const auto digit = [base](char c) {
    const int value = hexDigitValue(c);
    return value < base ? value : -1;
  };
  double value = 0;
  for (; i < text.size() && digit(text[i]) >= 0; ++i) value = value * base + digit(text[i]);
  return value;
}

// Decimal digits with blanks anywhere inside skipped, as the number is
// collected into a plain text that strtod can read.
double decimalValue(std::string_view text) {
  std::string number;
  std::size_t i = 0;
  auto skipInner = [&] {
    while (i < text.size() && (isBlank(text[i]) || text[i] == '\r')) ++i;
  };
  // The sign must come first, but blanks may follow it: "- 3" is -3.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.push_back(text[i++]);
  bool point = false, digits = false;
  for (skipInner(); i < text.size(); skipInner()) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      // A second point ends the number, so "1.2.3" reads as 1.2.
      point = true;
    } else {
      break;
    }
    number.push_back(c);
    ++i;
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    // strtod knows no D exponent, so both letters become "e".
    std::string exponent = "e";
    ++i;
    skipInner();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent.push_back(text[i++]);
    bool expDigits = false;
    for (skipInner(); i < text.size() && text[i] >= '0' && text[i] <= '9'; skipInner()) {
      exponent.push_back(text[i++]);
      expDigits = true;
    }
    // An exponent without digits is dropped: "5E" is 5.
    if (expDigits) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace

double numericValue(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && isBlank(text[start])) ++start;
  text.remove_prefix(start);
  if (!text.empty() && text[0] == '&') return basedValue(text);
  return decimalValue(text);
}

std::int32_t roundToInt32(double value) {
  double rounded = std::nearbyint(value);  // the default mode rounds halves to even
  // Checked after rounding, since 2147483647.5 rounds up out of range. The negated test refuses
  // NaN too, for which both comparisons are false.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) throw RunError(kOverflow, "value out of range");
  return static_cast<std::int32_t>(rounded);
}

std::string_view trimLeft(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view trimRight(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view trim(std::string_view text) {
  return trimRight(trimLeft(text));
}

void ZonedWriter::put(std::string_view text) {
  bytes_.append(text);
  column_ = columnAfter(column_, text);
}

void ZonedWriter::putZoned(std::string_view text) {
  put(text);
  // From 1 to 14, never 0: column 12 gets 2 blanks, while column 14 gets a whole zone of 14.
  int pad = kZoneWidth - column_ % kZoneWidth;
  bytes_.append(static_cast<std::size_t>(pad), ' ');
  column_ += pad;
}

void ZonedWriter::endLine(std::string_view text) {
  put(text);
  bytes_.append(kLineEnd);
  column_ = 0;
}

std::string ZonedWriter::take() {
  std::string out;
  // The column is not reset, so text put after a take still pads as part of the same line.
  out.swap(bytes_);
  return out;
}

}  // namespace mervo
