#pragma once
// A small INI file as a list of its settings: "[section]" headings,
// "key = value" lines, ";" and "#" comments, read by inih.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mervo {

struct IniSetting {
  std::string section;  // "" before the first heading
  std::string key;
  std::string value;
};

// What is wrong with a setting, as words that follow "line N: ", or "" when
// it is fine. Asked once per setting, in file order.
using IniSettingCheck = std::function<std::string(const IniSetting&)>;

// The settings of `bytes` in file order. The first fault in the file ends
// the reading with RunError 5, whose words name `fileName` and the line: a
// line that is neither a heading, a setting nor a comment, a line too long
// for the reader, a NUL byte, or a setting that `check` refuses. A line
// that starts with a blank continues the value before it and comes to
// `check` as a second setting of the same key.
std::vector<IniSetting> readIniSettings(std::string_view bytes, std::string_view fileName,
                                        const IniSettingCheck& check);

}  // namespace mervo
