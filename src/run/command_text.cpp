/*
 * Reduces the program's arguments to one capitalised text and chooses a run mode or an option from
 * it. Both choices compare with capitals, so the text has to come from readCommandText. A mode
 * word counts anywhere in the text, an option only as the whole of it.
 */
#include "run/command_text.h"

#include "base/ascii.h"

namespace mervo {

std::string readCommandText(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail.push_back(' ');
    tail += argv[i];
  }
  std::size_t start = tail.find_first_not_of(' ');
  tail.erase(0, start == std::string::npos ? tail.size() : start);
  // The length 2 is given because a plain literal would end at its NUL and leave only CR to search
  // for.
  if (std::size_t end = tail.find_first_of(std::string_view("\r\0", 2)); end != std::string::npos)
    tail.resize(end);
  // The limit comes after the trimming, so leading blanks do not use up any of the 127 bytes.
  if (tail.size() > kCommandTailLimit) tail.resize(kCommandTailLimit);
  return toUpperAscii(tail);
}

RunMode selectRunMode(std::string_view commandText) {
  auto has = [&](std::string_view word) { return commandText.find(word) != std::string_view::npos; };
  if (has("SETUP")) return RunMode::SetupEditor;
  if (has("SETTRS")) return RunMode::ScriptEditor;
  if (has("DO")) return RunMode::ListRun;
  return RunMode::Usage;
}

CommandOption commandOption(std::string_view commandText) {
  const std::size_t end = commandText.find_last_not_of(' ');
  // A text of blanks alone gives npos and becomes empty, which matches no option.
  const std::string_view text = commandText.substr(0, end == std::string_view::npos ? 0 : end + 1);
  if (text == "--HELP" || text == "-H") return CommandOption::Help;
  if (text == "--VERSION" || text == "-V") return CommandOption::Version;
  return CommandOption::None;
}

}  // namespace mervo
