#pragma once
// The command text and the mode it selects.

#include <string>
#include <string_view>

namespace mervo {

enum class RunMode { Usage, SetupEditor, ScriptEditor, ListRun };

inline constexpr std::size_t kCommandTailLimit = 127;

// The arguments joined by single blanks, leading blanks removed, cut at the
// first CR or NUL and at 127 bytes, a to z made capitals.
std::string readCommandText(int argc, const char* const* argv);

// SETUP first, then SETTRS, then DO, each found anywhere in the text.
RunMode selectRunMode(std::string_view commandText);

// The usual options, which hold no command word: a command text that is
// exactly one of them (in any case, trailing blanks aside) asks for help or
// the version instead of the usage screen.
enum class CommandOption { None, Help, Version };
CommandOption commandOption(std::string_view commandText);

}  // namespace mervo
