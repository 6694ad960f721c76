#include "text/text_lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/run_error.h"

namespace mervo {
namespace {

std::vector<std::string> allLines(std::string_view bytes) {
  TextLines lines(bytes);
  std::vector<std::string> out;
  while (!lines.atEnd()) out.push_back(lines.next());
  return out;
}

TEST(TextLines, FollowsTheLineRules) {
  using V = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string bytes;
    V lines;
  } cases[] = {
      {"crlf", "a\r\nb\r\n", V{"a", "b"}},
      {"empty lines", "\r\n\r\n", V{"", ""}},
      {"no end on last", "a\r\nb", V{"a", "b"}},
      {"lone lf stays", "a\nb\r\n", V{"a\nb"}},
      {"cr without lf", "a\rb\r", V{"a", "b"}},
      {"nul dropped", std::string("a\0b\r\n", 5), V{"ab"}},
      {"ctrl-z ends",
       "a\r\nb\x1a"
       "c\r\n",
       V{"a", "b"}},
      {"blanks commas quotes", " a, \"b\" \r\n", V{" a, \"b\" "}},
      {"empty file", "", V{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(allLines(c.bytes), c.lines);
  }
}

TEST(TextLines, ReadingPastTheEndIsError62) {
  TextLines lines("only\r\n");
  EXPECT_EQ(lines.next(), "only");
  try {
    lines.next();
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), kInputPastEnd);
  }
}

TEST(TextLines, ANamedFileThatEndsTooSoonSaysHowManyLinesItHas) {
  struct Case {
    std::string_view bytes;
    const char* name;
    int needed;
    std::string words;
  } cases[] = {
      {"a\r\nb\r\n", "setup.dat", 19,
       "setup.dat has 2 lines, it needs 19: copy it again from the sample in "},
      {"", "topcall.dat", 10, "topcall.dat has 0 lines, it needs 10: copy it again from the sample in "},
      {"one line, no CR", "topdlf.dat", 12,
       "topdlf.dat has 1 line, it needs 12: copy it again from the sample in "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextLines lines(c.bytes, c.name, c.needed);
    try {
      while (true) lines.next();
    } catch (const RunError& e) {
      EXPECT_EQ(e.number(), kInputPastEnd);
      EXPECT_EQ(e.facts().path, c.name);
      EXPECT_EQ(e.facts().words.substr(0, c.words.size()), c.words);
      // The file's own editor is named.
      EXPECT_NE(
          e.facts().words.find(std::string_view(c.name) == "setup.dat" ? "mervo SETUP" : "mervo SETTRS"),
          std::string::npos);
    }
  }
}

}  // namespace
}  // namespace mervo
