#pragma once
// The files mervo.ini names for the list run to write beside its lists
// (the web page, its JSON copy, the figures for monitoring): their
// directories looked at before anything is written, their bytes put in
// place after the lists, and every failure told with the path as mervo.ini
// writes it.

#include <string>
#include <string_view>

#include "base/run_error.h"
#include "files/file_system.h"

namespace mervo {

// RunError 76 (or the file system's own number) with `directoryRole` when
// the directory `path` goes into cannot be listed: found before anything is
// written rather than after the scan. `fs` takes the path exactly as written.
void checkNamedFileDirectory(FileSystem& fs, const std::string& path, PathRole directoryRole);

// Replaces `path` atomically with `bytes`. A failure keeps the file
// system's error number and errno and gets `role`, whose words say what the
// failure means for the lists, whatever the file system said; `what` ("web
// page ") leads the failure's detail.
void replaceNamedFile(FileSystem& fs, const std::string& path, PathRole role, std::string_view what,
                      std::string_view bytes);

}  // namespace mervo
