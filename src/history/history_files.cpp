#include "history/history_files.h"

#include "base/run_error.h"
#include "files/dos_names.h"
#include "files/file_paths.h"
#include "history/period_rules.h"
#include "lists/top_list_files.h"
#include "lists/top_tables.h"

namespace mervo {

namespace {

// The history's spellings in its directory as the disk has them, whole, and
// whether each is empty; nothing when the directory cannot be looked at.
struct Spelling {
  std::string path;
  bool empty;
};

std::vector<Spelling> spellingsOfHistory(FileSystem& fs) {
  std::vector<Spelling> found;
  try {
    FileSystem& disk = fs.pathsAsWritten();
    const std::string directory = fs.foundName(parentDirectory(kHistoryPath));
    for (const std::string& entry : fs.listDirectory(directory)) {
      if (!sameDosName(entry, baseName(kHistoryPath))) continue;
      const std::string path = joinPath(directory, entry);
      found.push_back({disk.resolvedPath(path), disk.fileLength(path) == 0});
    }
  } catch (const RunError&) {
    return {};
  }
  return found;
}

// Two spellings, one of them empty: the empty one is no history, only a
// slip with the sqlite3 shell, and the words say so rather than ask which
// of two files the BBS uses.
[[noreturn]] void refuseEmptySpelling(const RunError& twoSpellings, FileSystem& fs) {
  const std::vector<Spelling> found = spellingsOfHistory(fs);
  const Spelling* empty = nullptr;
  const Spelling* history = nullptr;
  for (const Spelling& spelling : found) (spelling.empty ? empty : history) = &spelling;
  if (found.size() != 2 || !empty || !history) throw twoSpellings;
  throw RunError(kPathFileAccessError, empty->path + ": an empty file beside the history",
                 FailureFacts{.path = empty->path,
                              .role = PathRole::History,
                              .kind = FailureKind::EmptySpellingOfHistory,
                              .otherPath = history->path});
}

}  // namespace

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

std::vector<std::string> historyFilePaths() {
  std::vector<std::string> paths;
  for (Period period : kEveryPeriod) {
    const std::vector<std::string> lists = periodListPaths(period);
    paths.insert(paths.end(), lists.begin(), lists.end());
  }
  for (const std::string& path : quietListPaths()) paths.push_back(path);
  paths.push_back(kHistoryPath);
  paths.push_back(std::string(kHistoryPath) + kJournalSuffix);
  return paths;
}

std::string historyFileName(FileSystem& fs) {
  try {
    return fs.newFileName(kHistoryPath);
  } catch (const RunError& error) {
    if (error.number() != kPathFileAccessError) throw;
    refuseEmptySpelling(error, fs);
  }
}

}  // namespace mervo
