#pragma once
// Every file the program reads or writes, gathered in one place so that a
// path the SysOp gives for a file of another kind (the web page) can be
// refused when it is one of them, before anything is written.

#include <string>
#include <vector>

#include "base/run_error.h"
#include "files/file_place.h"
#include "files/file_system.h"

namespace mervo {

// The files of the settings directory: setup.dat, mervo.ini and the seven
// script settings files.
std::vector<std::string> settingsDirectoryFiles();
// The files of the Tornado directory: users.tor and the list files.
std::vector<std::string> tornadoDirectoryFiles();

struct ProgramFile {
  std::string name;  // as the program names it
  FilePlace place;
};

// Where each of `names` leads from the current directory.
void locateProgramFiles(FileSystem& fs, const std::vector<std::string>& names,
                        std::vector<ProgramFile>& into);

// RunError 75 with words, and with `role` for what `path` was to be, when
// `path` (`key` in mervo.ini) is, or resolves to, one of `own`.
void refuseProgramFile(FileSystem& fs, const std::string& path, const std::string& key,
                       const std::vector<ProgramFile>& own, PathRole role = PathRole::Page);

// RunError 75 with words when `json` leads to the same file as `page`, by
// whatever path or spelling: one would be written over the other.
void refuseSameFile(FileSystem& fs, const std::string& page, const std::string& json);

}  // namespace mervo
