/*
 * Covers how line ends are recognised and what the error for a short file says in each case. The
 * first test fixes the rule that the other two depend on: any CR in the bytes means the file is
 * not treated as a Linux one.
 */
#include "text/line_ends.h"

#include <gtest/gtest.h>

namespace mervo {
namespace {

TEST(LineEnds, LinuxLineEndsAreLfWithoutAnyCr) {
  EXPECT_TRUE(hasLinuxLineEnds("/bbs\n255\n"));
  EXPECT_FALSE(hasLinuxLineEnds("/bbs\r\n255\r\n"));
  // A lone LF inside a DOS file is text, not a line end.
  EXPECT_FALSE(hasLinuxLineEnds("a\nb\r\n"));
  EXPECT_FALSE(hasLinuxLineEnds("one line"));
  EXPECT_FALSE(hasLinuxLineEnds(""));
}

TEST(LineEnds, AShortFileIs62AndSaysHowToConvertLinuxLineEnds) {
  RunError linux = tooFewLines("SETUP.DAT", "/bbs\n255\n", 19);
  EXPECT_EQ(linux.number(), kInputPastEnd);
  EXPECT_EQ(linux.facts().path, "SETUP.DAT");
  const std::string& words = linux.facts().words;
  EXPECT_NE(words.find("LF only"), std::string::npos) << words;
  EXPECT_NE(words.find("19 lines"), std::string::npos) << words;
  // The doubled backslash is C++ escaping; the user sees a single one before the r, as sed needs
  // it.
  EXPECT_NE(words.find("sed -i 's/$/\\r/' SETUP.DAT"), std::string::npos) << words;

  RunError dos = tooFewLines("topcall.dat", "1\r\n2\r\n", 10);
  EXPECT_EQ(dos.number(), kInputPastEnd);
  EXPECT_EQ(dos.facts().path, "topcall.dat");
  // Words stay empty for a DOS file, whose message is carried by the detail.
  EXPECT_EQ(dos.facts().words, "");
  EXPECT_EQ(dos.facts().detail, "topcall.dat has 2 lines, it needs 10");
}

TEST(LineEnds, AShortDosFileSaysHowManyLinesItHas) {
  struct Case {
    std::string name;
    std::string_view bytes;
    int needed;
    std::string detail;
  } cases[] = {
      {"setup.dat", "/bbs\r\n255\r\n", 19, "setup.dat has 2 lines, it needs 19"},
      {"SETUP.DAT", "/bbs", 19, "SETUP.DAT has 1 line, it needs 19"},
      {"topdlf.dat", "", 12, "topdlf.dat has 0 lines, it needs 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tooFewLines(c.name, c.bytes, c.needed).facts().detail, c.detail);
  }
}

}  // namespace
}  // namespace mervo
