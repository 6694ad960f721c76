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
  EXPECT_EQ(linux.facts().kind, FailureKind::LinuxLineEnds);
  EXPECT_EQ(linux.facts().count, 19);

  RunError dos = tooFewLines("topcall.dat", "1\r\n2\r\n", 10);
  EXPECT_EQ(dos.number(), kInputPastEnd);
  EXPECT_EQ(dos.facts().path, "topcall.dat");
  EXPECT_EQ(dos.facts().kind, FailureKind::TooFewLines);
  EXPECT_EQ(dos.facts().lines, 2);
  EXPECT_EQ(dos.facts().count, 10);
}

TEST(LineEnds, AShortDosFileTellsHowManyLinesItHas) {
  struct Case {
    std::string name;
    std::string_view bytes;
    int needed;
    long long lines;
  } cases[] = {
      {"setup.dat", "/bbs\r\n255\r\n", 19, 2},
      {"SETUP.DAT", "/bbs", 19, 1},
      {"topdlf.dat", "", 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FailureFacts facts = tooFewLines(c.name, c.bytes, c.needed).facts();
    EXPECT_EQ(facts.kind, FailureKind::TooFewLines);
    EXPECT_EQ(facts.path, c.name);
    EXPECT_EQ(facts.lines, c.lines);
    EXPECT_EQ(facts.count, c.needed);
  }
}

}  // namespace
}  // namespace mervo
