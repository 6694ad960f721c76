#include "history/history_files.h"

#include "history/period_rules.h"
#include "lists/top_list_files.h"
#include "lists/top_tables.h"

namespace mervo {

std::vector<std::string> periodListFolders(const HistorySettings& settings) {
  std::vector<std::string> folders;
  for (Period period : settings.periods) folders.push_back(periodListFolder(periodKey(period)));
  return folders;
}

std::vector<std::string> periodListPaths(const HistorySettings& settings) {
  std::vector<std::string> paths;
  for (Period period : settings.periods) {
    for (TopListKey key : kWriteOrder) paths.push_back(periodListPath(periodKey(period), key));
  }
  return paths;
}

std::vector<std::string> quietListPaths() {
  return {kQuietListPath, kUnseenListPath};
}

std::vector<std::string> historyListPaths(const HistorySettings& settings) {
  std::vector<std::string> paths = periodListPaths(settings);
  for (const std::string& path : quietListPaths()) paths.push_back(path);
  return paths;
}

std::vector<std::string> historyFilePaths(const HistorySettings& settings) {
  std::vector<std::string> paths = historyListPaths(settings);
  paths.push_back(kHistoryPath);
  return paths;
}

}  // namespace mervo
