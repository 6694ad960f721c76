#include "web/json_text.h"

#include <gtest/gtest.h>

#include "testing/json_reader.h"

namespace mervo {
namespace {

TEST(JsonTextTest, EscapesWhatJsonMustAndKeepsTheRest) {
  struct Case {
    std::string_view text, json;
  } cases[] = {
      {"", "\"\""},
      {"Jonas Petraitis", "\"Jonas Petraitis\""},
      {"\"Q\" \\ /", "\"\\\"Q\\\" \\\\ /\""},
      {"<i>&amp;</i>", "\"<i>&amp;</i>\""},  // markup means nothing in JSON
      {std::string_view("a\0b", 3), "\"a\\u0000b\""},
      {"\x01\t\n\r\x1F", "\"\\u0001\\u0009\\u000a\\u000d\\u001f\""},
      {"DEL\x7F", "\"DEL\\u007f\""},
      {"C1\xC2\x85", "\"C1\\u0085\""},
      {"\xC3\x84\xE2\x98\xBA\xF0\x9F\x98\x80", "\"\xC3\x84\xE2\x98\xBA\xF0\x9F\x98\x80\""},
      // Not UTF-8: a stray byte, a cut-short character, an overlong form, a surrogate.
      {"\xFF", "\"\xEF\xBF\xBD\""},
      {"a\xC3", "\"a\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.json));
    const std::string json = jsonString(c.text);
    EXPECT_EQ(json, c.json);
    // Whatever went in, a JSON reader takes it back.
    EXPECT_NO_THROW(json_test::Reader(json).document());
  }
}

}  // namespace
}  // namespace mervo
