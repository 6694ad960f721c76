#include "base/ascii.h"

#include <gtest/gtest.h>

namespace mervo {
namespace {

// Only the 26 letters have a case; the bytes next to them ('@', '[', '`',
// '{') and the code page's letters above 127 stay as they are.
TEST(Ascii, OnlyTheAsciiLettersChangeCase) {
  EXPECT_EQ(toLowerAscii("C:\\TORNADO\x8E"), "c:\\tornado\x8E");
  EXPECT_EQ(toUpperAscii("setup do\x84"), "SETUP DO\x84");
  EXPECT_EQ(toUpperAscii("@AZ[`az{"), "@AZ[`AZ{");
  EXPECT_EQ(toLowerAscii("@AZ[`az{"), "@az[`az{");
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    SCOPED_TRACE(byte);
    EXPECT_EQ(isAsciiLetter(c), (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'));
    EXPECT_EQ(isAsciiLetterOrDigit(c), isAsciiLetter(c) || (byte >= '0' && byte <= '9'));
    EXPECT_EQ(upperAscii(c) != c, byte >= 'a' && byte <= 'z');
    EXPECT_EQ(lowerAscii(c) != c, byte >= 'A' && byte <= 'Z');
  }
}

}  // namespace
}  // namespace mervo
