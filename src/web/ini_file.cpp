#include "web/ini_file.h"

#include <ini.h>

#include <string>

#include "base/run_error.h"

namespace mervo {

namespace {

// inih reads a line into a fixed buffer and silently splits a longer one;
// it needs room for CR, LF and NUL besides the line itself.
constexpr std::size_t kLongestLine = 196;

[[noreturn]] void refuse(std::string_view fileName, int line, const std::string& what) {
  const std::string words = std::string(fileName) + " line " + std::to_string(line) + ": " + what + ".";
  throw RunError(kIllegalCall, words, FailureFacts{std::string(fileName), 0, words});
}

// The faults inih cannot see: it stops at a NUL and splits a long line.
void checkLines(std::string_view bytes, std::string_view fileName) {
  int line = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes[i] == '\0')
      refuse(fileName, line, "holds a NUL byte; it must be plain text");
    if (i == bytes.size() || bytes[i] == '\n') {
      std::size_t length = i - start;
      if (length > 0 && bytes[start + length - 1] == '\r') --length;
      if (length > kLongestLine)
        refuse(fileName, line, "is longer than " + std::to_string(kLongestLine) + " characters");
      start = i + 1;
      ++line;
    }
  }
}

struct Reading {
  const IniSettingCheck* check = nullptr;  // none on the first pass
  std::vector<IniSetting> settings;
  std::string fault;  // the first setting refused
};

int take(void* user, const char* section, const char* name, const char* value) {
  auto& reading = *static_cast<Reading*>(user);
  IniSetting setting{section, name, value};
  if (reading.check && reading.fault.empty()) {
    reading.fault = (*reading.check)(setting);
    if (!reading.fault.empty()) return 0;
  }
  reading.settings.push_back(std::move(setting));
  return 1;
}

int parse(const std::string& text, Reading& reading) {
  const int result = ini_parse_string(text.c_str(), take, &reading);
  if (result < 0) throw RunError(kOutOfMemory, "INI reader");
  return result;
}

}  // namespace

std::vector<IniSetting> readIniSettings(std::string_view bytes, std::string_view fileName,
                                        const IniSettingCheck& check) {
  checkLines(bytes, fileName);
  const std::string text(bytes);
  // inih gives the line of the first fault but not the line of a setting:
  // a pass that refuses nothing finds the first line inih itself refuses,
  // a pass with the check finds the first fault of either kind.
  Reading plain;
  const int syntaxLine = parse(text, plain);
  Reading checked;
  checked.check = &check;
  const int firstFault = parse(text, checked);
  if (firstFault == 0) return checked.settings;
  if (syntaxLine != firstFault && !checked.fault.empty()) refuse(fileName, firstFault, checked.fault);
  refuse(fileName, firstFault,
         "is neither a [section] heading, a key = value setting nor a comment (starting with ; or #)");
}

}  // namespace mervo
