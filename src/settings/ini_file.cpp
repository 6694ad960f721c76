#include "settings/ini_file.h"

#include <cstdio>

#include "base/run_error.h"
#include "text/text_format.h"

namespace mervo {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Text of nothing but blanks returns early, since substr at npos would throw. For "  ab " first is
// 2 and the last non-blank is 3, so 3 - 2 + 1 = 2 characters are kept.
std::string_view trimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool isComment(std::string_view text) {
  return !text.empty() && (text[0] == ';' || text[0] == '#');
}

// Which line of which file, for the words of a refusal.
struct LineOfFile {
  std::string_view fileName;
  int number = 0;
};

// A control byte would reach the page, a path or the words of a failure
// unseen; the tab alone is taken as a blank between the parts of a line.
void checkPlainText(std::string_view line, LineOfFile at) {
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\t' || (byte >= 0x20 && byte != 0x7F)) continue;
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    refuseIniLine(at.fileName, at.number,
                  std::string("holds ") +
                      (byte == 0 ? "a NUL byte" : "the control byte " + std::string(hex)) +
                      "; it must be plain text");
  }
}

const std::string kNotALine =
    "is neither a [section] heading, a key = value setting nor a comment (starting with ; or #)";

// The section a "[name]" line opens; the rest of the line may only be a comment.
std::string headingOf(std::string_view text, LineOfFile at) {
  const auto close = text.find(']');
  const std::string_view name = close == std::string_view::npos ? "" : trimBlanks(text.substr(1, close - 1));
  if (name.empty()) refuseIniLine(at.fileName, at.number, kNotALine);
  const std::string_view rest = trimBlanks(text.substr(close + 1));
  if (!rest.empty() && !isComment(rest)) {
    refuseIniLine(
        at.fileName, at.number,
        "holds more after the [" + std::string(name) + "] heading; each setting goes on a line of its own");
  }
  return toLowerAscii(name);
}

// "key = value ; comment", or none when the line is not a setting.
bool settingOf(std::string_view text, IniSetting& setting) {
  // The first of the two signs splits the line, so "title: a = b" has the value "a = b".
  const auto separator = text.find_first_of("=:");
  if (separator == std::string_view::npos) return false;
  const std::string_view key = trimBlanks(text.substr(0, separator));
  // A key is one word: "my page = x" is no setting.
  if (key.empty() || key.find_first_of(kBlanks) != std::string_view::npos) return false;
  std::string_view value = text.substr(separator + 1);
  // Starts at 1 because the character before is looked at, so a semicolon right after the
  // separator belongs to the value. "page = ; note" is cut to a single blank and becomes an empty
  // value, while "a;b # c" stays whole, as # starts no comment here.
  for (std::size_t i = 1; i < value.size(); ++i) {
    if (value[i] == ';' && isBlank(value[i - 1])) {
      value = value.substr(0, i);
      break;
    }
  }
  setting.key = toLowerAscii(key);
  setting.value = std::string(trimBlanks(value));
  return true;
}

void checkSetting(const IniSetting& setting, std::string_view fileName, const IniSettingCheck& check) {
  const std::string fault = check(setting);
  if (!fault.empty()) refuseIniLine(fileName, setting.line, fault);
}

void takeLine(std::string_view line, int number, std::string& section, std::string_view fileName,
              const IniSettingCheck& check, std::vector<IniSetting>& settings) {
  checkPlainText(line, {.fileName = fileName, .number = number});
  const std::string_view text = trimBlanks(line);
  if (text.empty() || isComment(text)) return;
  if (text[0] == '[') {
    section = headingOf(text, {.fileName = fileName, .number = number});
    checkSetting({section, {}, {}, number}, fileName, check);
    return;
  }
  IniSetting setting{section, {}, {}, number};
  if (!settingOf(text, setting)) {
    refuseIniLine(fileName, number,
                  isBlank(line[0]) ? "starts with a blank but is no setting; a value does not go on over the "
                                     "next line, so write it whole on the line of its key"
                                   : kNotALine);
  }
  if (setting.value.find('\t') != std::string::npos)
    refuseIniLine(fileName, number, "holds a tab in the value of " + setting.key + "; it must be plain text");
  checkSetting(setting, fileName, check);
  settings.push_back(std::move(setting));
}

}  // namespace

void refuseIniLine(std::string_view fileName, int line, const std::string& what) {
  const std::string words = std::string(fileName) + " line " + std::to_string(line) + ": " + what + ".";
  throw RunError(
      kIllegalCall, words,
      FailureFacts{
          .path = std::string(fileName), .detail = what, .kind = FailureKind::IniLine, .count = line});
}

std::vector<IniSetting> readIniSettings(std::string_view bytes, std::string_view fileName,
                                        const IniSettingCheck& check) {
  // Left in place, the mark would stand before the '[' of a first heading and hide it.
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  std::vector<IniSetting> settings;
  std::string section;
  int number = 1;
  while (!bytes.empty()) {
    const auto end = bytes.find_first_of("\r\n");
    takeLine(bytes.substr(0, end), number++, section, fileName, check, settings);
    // The last line may lack a line end; it has been taken above, and there is nothing to step
    // over.
    if (end == std::string_view::npos) break;
    // CR LF is one line end; a CR or an LF alone is one too.
    const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
    // Takes off the line and its end: "a\r\nb" loses 1 + 2 bytes. An LF followed by a CR is two
    // line ends, with an empty line between them that is counted. A line end at the very end of
    // the file leaves nothing, so no further line follows.
    bytes.remove_prefix(end + (crLf ? 2 : 1));
  }
  return settings;
}

}  // namespace mervo
