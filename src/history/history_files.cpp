#include "history/history_files.h"

#include "history/period_rules.h"
#include "lists/top_list_files.h"
#include "lists/top_tables.h"

namespace mervo {

std::vector<std::string> periodListPaths(Period period) {
  std::vector<std::string> paths;
  for (TopListKey key : kWriteOrder) paths.push_back(periodListPath(key, periodLetter(period)));
  return paths;
}

std::vector<std::string> periodListPaths(const HistorySettings& settings) {
  std::vector<std::string> paths;
  for (Period period : settings.periods) {
    const std::vector<std::string> lists = periodListPaths(period);
    paths.insert(paths.end(), lists.begin(), lists.end());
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
