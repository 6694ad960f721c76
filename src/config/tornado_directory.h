#pragma once
// Entering the Tornado directory named on line 1 of setup.dat.

#include <string>
#include <string_view>

#include "files/file_system.h"

namespace mervo {

// True for a path as DOS writes it: a drive letter and a colon at the
// start ("C:\TORNADO", "d:tornado"), or any backslash.
bool isDosPath(std::string_view path);

// Makes `tornadoPath` the current directory. A DOS path is refused as a
// directory that does not exist (76), with words saying that line 1 must
// name the directory as Linux sees it; otherwise the FileSystem's failure.
void enterTornadoDirectory(FileSystem& fs, const std::string& tornadoPath);

}  // namespace mervo
