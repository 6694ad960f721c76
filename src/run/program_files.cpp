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
  for (const std::string& name : names) into.push_back({name, placeOf(fs, name)});
}

void refuseProgramFile(FileSystem& fs, const std::string& path, const std::string& key,
                       const std::vector<ProgramFile>& own, PathRole role) {
  const FilePlace place = placeOf(fs, path);
  for (const ProgramFile& file : own) {
    if (!samePlace(place, file.place)) continue;
    std::string words = path;
    words.append(" (").append(key).append(" in mervo.ini) is ").append(file.place.resolved);
    words.append(", the ").append(file.name).append(
        " that mervo itself reads or writes; nothing was written: give ");
    words.append(key).append(" in mervo.ini a file of its own.");
    throw RunError(kPathFileAccessError, path + ": one of mervo's own files",
                   FailureFacts{.path = path, .words = words, .role = role});
  }
}

void refuseSameFile(FileSystem& fs, const std::string& page, const std::string& json) {
  const FilePlace place = placeOf(fs, json);
  if (!samePlace(placeOf(fs, page), place)) return;
  const std::string words = json + " (json in mervo.ini) is " + place.resolved +
                            ", the web page (page in mervo.ini, " + page +
                            ") itself; nothing was written: give json in mervo.ini a file of its own.";
  throw RunError(kPathFileAccessError, json + ": the web page itself",
                 FailureFacts{.path = json, .words = words, .role = PathRole::JsonCopy});
}

}  // namespace mervo
