#include "run/program_files.h"

#include "base/run_error.h"
#include "config/setup_config.h"
#include "lists/list_files.h"
#include "script_settings/script_settings.h"
#include "settings/mervo_ini.h"
#include "userfile/user_file.h"

namespace mervo {

std::vector<std::string> settingsDirectoryFiles() {
  std::vector<std::string> names = {kSetupFileName, kMervoIniFileName};
  for (const ScriptListInfo& script : kScriptLists) names.emplace_back(script.fileName);
  return names;
}

std::vector<std::string> tornadoDirectoryFiles() {
  std::vector<std::string> names = {kUserFileName};
  for (const std::string& list : listFilePaths()) names.push_back(list);
  return names;
}

void locateProgramFiles(FileSystem& fs, const std::vector<std::string>& names,
                        std::vector<ProgramFile>& into) {
  // Appends and keeps what is there, so one vector can collect both lists.
  for (const std::string& name : names) into.push_back({name, placeOf(fs, name)});
}

void refuseProgramFile(FileSystem& fs, const std::string& path, const std::string& key,
                       const std::vector<ProgramFile>& own, PathRole role) {
  const FilePlace place = placeOf(fs, path);
  for (const ProgramFile& file : own) {
    if (!samePlace(place, file.place)) continue;
    throw RunError(kPathFileAccessError, path + ": one of mervo's own files",
                   FailureFacts{.path = path,
                                .role = role,
                                .kind = FailureKind::OwnProgramFile,
                                .otherPath = file.place.resolved,
                                .value = file.name,
                                .setting = key});
  }
}

void refuseSameFile(FileSystem& fs, const std::string& page, const std::string& json) {
  const FilePlace place = placeOf(fs, json);
  if (!samePlace(placeOf(fs, page), place)) return;
  throw RunError(kPathFileAccessError, json + ": the web page itself",
                 FailureFacts{.path = json,
                              .role = PathRole::JsonCopy,
                              .kind = FailureKind::JsonIsPage,
                              .otherPath = place.resolved,
                              .value = page});
}

}  // namespace mervo
