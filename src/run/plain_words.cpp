#include "run/plain_words.h"

#include "config/setup_config.h"
#include "files/file_paths.h"
#include "run/words_table.h"
#include "text/shown_bytes.h"
#include "userfile/user_file.h"

namespace mervo {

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
  return shownBytes(tableWords(number, location, facts, context, file)) + '\n';
}

}  // namespace mervo
