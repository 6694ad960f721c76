#pragma once
// Settings files written on Linux: lines ended by LF alone, where the
// program reads lines ended by CR LF (a lone LF stays in the text, as the
// files of the BBS rely on). Such a file reads as one long line; the
// failure then says why, and how to convert the file.

#include <string>
#include <string_view>

#include "base/run_error.h"

namespace mervo {

// True when `bytes` hold LF bytes and no CR.
bool hasLinuxLineEnds(std::string_view bytes);

// The failure for settings file `fileName`, whose `bytes` ended before the
// `linesNeeded` lines it must have: 62, told as Linux line ends when they
// are such, else with the count of its lines.
RunError tooFewLines(const std::string& fileName, std::string_view bytes, int linesNeeded);

}  // namespace mervo
