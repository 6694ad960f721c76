#include "text/text_lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/run_error.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

std::vector<std::string> allLines(std::string_view bytes) {
  // The reader holds only a view, so the caller's bytes must outlive it.
  TextLines lines(bytes);
  std::vector<std::string> out;
  while (!lines.atEnd()) out.push_back(lines.next());
  return out;
}

TEST(TextLines, FollowsTheLineRules) {
  using V = std::vector<std::string>;
  struct Case {
    const char* name;
    // A std::string, since the NUL case needs its length given: a plain C string would end at the
    // NUL.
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
  EXPECT_EQ(errorOf([&] { lines.next(); }), kInputPastEnd);
}

}  // namespace
}  // namespace mervo
