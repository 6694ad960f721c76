#pragma once
// Where the installed program's own files lie, for the words that point a
// SysOp to them. The build sets the directory from its install prefix.

#include <string_view>

#ifndef MERVO_SAMPLE_DIRECTORY
#define MERVO_SAMPLE_DIRECTORY "/usr/share/mervo"
#endif

namespace mervo {

// The sample settings files (setup.dat and the seven script settings files).
inline constexpr std::string_view kSampleDirectory = MERVO_SAMPLE_DIRECTORY;

}  // namespace mervo
