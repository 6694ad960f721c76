#include "run/list_run.h"

#include <optional>
#include <utility>
#include <vector>

#include "config/setup_config.h"
#include "config/tornado_directory.h"
#include "history/history_files.h"
#include "history/history_run.h"
#include "lists/list_files.h"
#include "lists/statistics.h"
#include "lists/top_list_files.h"
#include "lists/top_tables.h"
#include "lists/user_list_writer.h"
#include "settings/mervo_ini.h"
#include "userfile/user_file.h"
#include "web/web_page.h"
#include "web/web_page_file.h"
#include "web/web_settings.h"

namespace mervo {

namespace {

// How many records pass between two looks at the signal flag.
constexpr std::int64_t kSignalCheckInterval = 1024;

// Every file the run writes, each on the file system that finds its name:
// the nine lists and the periods' lists in the Tornado tree, and the web
// page if asked for, as written. (The history is SQLite's to write, and its
// journal is no leftover of the run's own.)
std::vector<std::pair<FileSystem*, std::string>> writtenPaths(FileSystem& fs,
                                                              const std::optional<WebSettings>& web,
                                                              const std::optional<HistorySettings>& history) {
  std::vector<std::pair<FileSystem*, std::string>> paths;
  for (const std::string& path : listFilePaths()) paths.emplace_back(&fs, path);
  if (history) {
    for (const std::string& path : periodListPaths(*history)) paths.emplace_back(&fs, path);
  }
  if (web) paths.emplace_back(&fs.pathsAsWritten(), web->page);
  return paths;
}

}  // namespace

ListRunOutcome runListRun(FileSystem& fs, ErrorLocation& location, const PendingSignal& pendingSignal,
                          std::size_t flushThreshold, std::string_view madeAt, const HistoryInputs& clock) {
  location.set(kLocationSetup);
  const ListRunSetup setup = loadListRunSetup(fs);
  // mervo.ini is checked whole, both sections, before anything is written.
  const MervoIni ini = loadMervoIni(fs);
  const std::optional<WebSettings> web = parseWebSettings(ini.web);
  // The history needs the calendar its periods follow.
  const std::optional<HistorySettings> historySettings = clock.calendar ? ini.history : std::nullopt;
  enterTornadoDirectory(fs, setup.tornadoPath);
  // The page's names are the web's, where case matters: no DOS lookup.
  FileSystem& webFs = fs.pathsAsWritten();
  // One list run at a time for a Tornado directory; with it held, what a
  // run that died left of the lists is surely nobody's, and goes.
  const auto lock = fs.lockDirectory(".");
  // A page that could not be written is found out now, not after the scan.
  if (web) checkPageDirectory(*web, webFs);
  const auto written = writtenPaths(fs, web, historySettings);
  for (const auto& [files, path] : written) files->removeLeftovers(path);

  location.set(kLocationScan);
  // Two spellings of a name the run writes are told now, not after a scan
  // of a large user file, and before any file is created.
  for (const auto& [files, path] : written) files->foundName(path);
  const std::int64_t recordTotal = recordCount(fs.fileLength(kUserFileName));
  // A history that cannot be used is told before any file is written.
  std::optional<HistoryRun> history;
  if (historySettings)
    history.emplace(fs, *historySettings, HistoryClock{*clock.calendar, clock.now, clock.databaseDirectory},
                    pendingSignal, recordTotal);
  TopTables tables(recordTotal);
  UserListWriter userList(fs.create(kUserListPath), location, flushThreshold);
  auto statFile = fs.create(kStatFilePath);
  UserFile users(fs.openRead(kUserFileName));

  Statistics statistics;
  UserRecord record;
  for (std::int64_t i = 1; i <= recordTotal; ++i) {
    if (i % kSignalCheckInterval == 0) {
      endIfSignalled(pendingSignal);
    }
    location.set(kLocationScan);
    users.readRecord(i, record);
    statistics.accumulate(record, setup);
    userList.writeCard(i, record);
    tables.offer(i, record, setup);
    if (history) history->offer(i, record, setup);
  }

  location.set(kLocationOutput);
  statistics.writeUserListSection(userList, recordTotal);
  statFile->write(statistics.statFileText(recordTotal));
  statFile->prepare();
  const auto topLists = writeTopLists(tables, fs);
  const auto periodLists =
      history ? history->writePeriodLists(fs) : std::vector<std::unique_ptr<OutputFile>>();

  // The nine files and the periods' lists change together or not at all: a
  // failure or a signal up to here leaves every list of the last run as it was.
  endIfSignalled(pendingSignal);
  std::vector<OutputFile*> files = {&userList.file(), statFile.get()};
  for (const auto& file : topLists) files.push_back(file.get());
  for (const auto& file : periodLists) files.push_back(file.get());
  commitTogether(files);

  ListRunOutcome outcome{recordTotal, web ? web->page : std::string(), {}, {}};
  if (history) {
    history->record(tables);
    outcome.notes = history->notes();
    for (const std::string& folder : periodListFolders(*historySettings))
      outcome.periods.push_back(fs.foundName(folder));
  }
  if (web) {
    WebPageFacts facts{statistics.statFigures(recordTotal), &tables, std::string(madeAt),
                       history ? &history->view() : nullptr};
    writeWebPage(webFs, *web, webPageBytes(*web, facts));
  }
  return outcome;
}

}  // namespace mervo
