#pragma once
// A small INI file as a list of its settings: "[section]" headings,
// "key = value" (or "key: value") lines, ";" and "#" comments. Every line is
// taken whole or refused: a line that is none of these is a fault, never
// dropped. CR LF, LF and a CR alone all end a line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mervo {

struct IniSetting {
  std::string section;  // in lower case; "" before the first heading
  std::string key;      // in lower case
  std::string value;    // as written, without the blanks around it
  int line = 0;         // from 1
};

// What is wrong with a setting, as words that follow "line N: ", or "" when
// it is fine. Asked once per heading (as a setting with no key and no
// value) and once per setting, in file order.
using IniSettingCheck = std::function<std::string(const IniSetting&)>;

// The settings of `bytes` in file order. The first fault in the file ends
// the reading with RunError 5 (refuseIniLine): a line that is neither a
// heading, a setting nor a comment, a heading with more after it, a line
// that starts with a blank but is no setting (values do not go on over
// lines), a control byte other than a tab between the parts, or a setting
// that `check` refuses. A ";" after a blank starts a comment in a value.
std::vector<IniSetting> readIniSettings(std::string_view bytes, std::string_view fileName,
                                        const IniSettingCheck& check);

// RunError 5 with the words "<fileName> line <line>: <what>.".
[[noreturn]] void refuseIniLine(std::string_view fileName, int line, const std::string& what);

}  // namespace mervo
