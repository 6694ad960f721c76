// The settings-file line reader and the number reading of its values, on
// arbitrary bytes: every line is taken without CR, NUL or Ctrl-Z, the lines
// never hold more bytes than the file, the reader ends with error 62, and
// numericValue gives a number (never NaN) that converts to 32 bits or fails
// with error 6. A whole number written by numberText reads back as itself.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/run_error.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "text/text_format.h"
#include "text/text_lines.h"

namespace {

using mervo::fuzz::check;

void checkNumber(std::string_view text) {
  const double value = mervo::numericValue(text);
  check(!std::isnan(value), "numericValue is a number");
  try {
    const std::int32_t whole = mervo::roundToInt32(value);
    check(std::fabs(static_cast<double>(whole) - value) <= 0.5, "roundToInt32 is the nearest whole number");
  } catch (const mervo::RunError& error) {
    check(error.number() == mervo::kOverflow, "only an overflow stops roundToInt32");
    check(!(value > -2147483648.5 && value < 2147483647.5), "an overflow only outside 32 bits");
  }
}

void checkLines(std::string_view bytes) {
  mervo::TextLines lines(bytes);
  std::size_t count = 0, total = 0;
  while (!lines.atEnd()) {
    const std::string line = lines.next();
    check(line.find_first_of(std::string_view("\r\0\x1a", 3)) == std::string::npos,
          "a line holds no CR, NUL or Ctrl-Z");
    total += line.size();
    check(++count <= bytes.size() && total <= bytes.size(), "no more lines or bytes than the file");
    checkNumber(line);
  }
  try {
    lines.next();
    mervo::fuzz::fail("a line past the end");
  } catch (const mervo::RunError& error) {
    check(error.number() == mervo::kInputPastEnd, "past the end is error 62");
  }
}

// numberText and numericValue agree on every whole number a double holds exactly.
void checkRoundTrip(mervo::fuzz::FuzzInput& input) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(input.byte()) << (8 * i);
  std::int64_t value;
  std::memcpy(&value, &bits, sizeof value);
  value %= std::int64_t{1} << 53;
  const std::string text = mervo::numberText(value);
  check(mervo::numericValue(text) == static_cast<double>(value), "numberText reads back as itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkLines(bytes);
  checkNumber(bytes);
  checkNumber(mervo::trim(bytes));
  mervo::fuzz::FuzzInput input(data, size);
  checkRoundTrip(input);
  return 0;
}
