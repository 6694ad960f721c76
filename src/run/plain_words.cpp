#include "run/plain_words.h"

#include "config/setup_config.h"
#include "run/words_table.h"
#include "text/shown_bytes.h"
#include "userfile/user_file.h"

namespace mervo {

std::string fullPath(const std::string& directory, const std::string& path) {
  const std::string joined = !path.empty() && path[0] == '/' ? path
                             : directory.empty()             ? path
                                                             : directory + "/" + path;
  std::string folded;
  std::size_t start = 0;
  while (start <= joined.size()) {
    std::size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    const std::string_view part = std::string_view(joined).substr(start, end - start);
    if (!part.empty() && part != ".") {
      if (!folded.empty() || joined[0] == '/') folded += '/';
      folded += part;
    }
    start = end + 1;
  }
  if (folded.empty()) return joined.empty() ? joined : (joined[0] == '/' ? "/" : ".");
  return folded;
}

namespace {

// A field of the mounts table: blanks, tabs and backslashes in it are
// written as three octal digits after a backslash ("\040").
std::string unescapedField(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const std::string_view digits = field.substr(i + 1, 3);
    if (field[i] == '\\' && digits.size() == 3 &&
        digits.find_first_not_of("01234567") == std::string_view::npos) {
      text += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

bool holds(const std::string& mountPoint, const std::string& path) {
  if (mountPoint == "/") return !path.empty() && path[0] == '/';
  return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
         (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

}  // namespace

std::string mountPointIn(std::string_view mounts, const std::string& path) {
  std::string best;
  std::size_t lineStart = 0;
  while (lineStart < mounts.size()) {
    std::size_t lineEnd = mounts.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = mounts.size();
    const std::string_view line = mounts.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos) continue;
    const std::size_t second = line.find(' ', first + 1);
    const std::string point = unescapedField(
        line.substr(first + 1, second == std::string_view::npos ? second : second - first - 1));
    if (holds(point, path) && point.size() >= best.size()) best = point;
  }
  return best;
}

std::string wrapWords(std::string_view text, std::size_t width) {
  std::string wrapped;
  std::size_t lineStart = 0;
  while (lineStart < text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    while (line.size() > width) {
      // The last blank that keeps the piece within the width, or else the
      // first one after it: a long path is not cut.
      std::size_t cut = line.rfind(' ', width);
      if (cut == std::string_view::npos || cut == 0) cut = line.find(' ', width);
      if (cut == std::string_view::npos) break;
      wrapped.append(line.substr(0, cut)) += '\n';
      line.remove_prefix(cut + 1);
    }
    wrapped.append(line);
    if (lineEnd < text.size()) wrapped += '\n';
    lineStart = lineEnd + 1;
  }
  return wrapped;
}

namespace {

// A path the thrower did not give is the one its role always names.
std::string pathOf(const FailureFacts& facts) {
  if (!facts.path.empty()) return facts.path;
  switch (facts.role) {
    case PathRole::SettingsFile:
      return kSetupFileName;
    case PathRole::UserFile:
      return kUserFileName;
    default:
      return {};
  }
}

}  // namespace

std::string plainWords(int number, int location, const FailureFacts& facts, const WordsContext& context) {
  const std::string file = fullPath(context.currentDirectory, pathOf(facts));
  // Names and lines come from the SysOp's files: their control bytes must
  // not reach the terminal as they are.
  return shownBytes(facts.words.empty() ? tableWords(number, location, facts, context, file) : facts.words) +
         '\n';
}

}  // namespace mervo
