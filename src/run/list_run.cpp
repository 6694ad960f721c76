#include "run/list_run.h"

#include <optional>
#include <utility>
#include <vector>

#include "config/setup_config.h"
#include "config/tornado_directory.h"
#include "lists/list_files.h"
#include "lists/statistics.h"
#include "lists/top_list_files.h"
#include "lists/top_tables.h"
#include "lists/user_list_writer.h"
#include "settings/mervo_ini.h"
#include "userfile/user_file.h"
#include "web/board_json.h"
#include "web/web_page.h"
#include "web/web_page_file.h"
#include "web/web_settings.h"

namespace mervo {

namespace {

// How many records pass between two looks at the signal flag.
constexpr std::int64_t kSignalCheckInterval = 1024;

// Every file the run writes, each on the file system that finds its name:
// the nine lists in the Tornado tree, and the web page and its JSON copy if
// asked for, as written.
std::vector<std::pair<FileSystem*, std::string>> writtenPaths(FileSystem& fs,
                                                              const std::optional<WebSettings>& web) {
  std::vector<std::pair<FileSystem*, std::string>> paths;
  for (const std::string& path : listFilePaths()) paths.emplace_back(&fs, path);
  if (web) {
    for (const WebOutput& output : webOutputs(*web)) paths.emplace_back(&fs.pathsAsWritten(), output.path);
  }
  return paths;
}

}  // namespace

ListRunOutcome runListRun(FileSystem& fs, ErrorLocation& location, const PendingSignal& pendingSignal,
                          std::size_t flushThreshold, std::string_view madeAt) {
  location.set(kLocationSetup);
  const ListRunSetup setup = loadListRunSetup(fs);
  // mervo.ini is checked whole, both sections, before anything is written.
  const MervoIni ini = loadMervoIni(fs);
  const std::optional<WebSettings> web = parseWebSettings(ini.web);
  enterTornadoDirectory(fs, setup.tornadoPath);
  // The page's names are the web's, where case matters: no DOS lookup.
  FileSystem& webFs = fs.pathsAsWritten();
  // One list run at a time for a Tornado directory; with it held, what a
  // run that died left of the lists is surely nobody's, and goes.
  const auto lock = fs.lockDirectory(".");
  // A page that could not be written is found out now, not after the scan.
  if (web) checkPageDirectory(*web, webFs);
  const auto written = writtenPaths(fs, web);
  for (const auto& [files, path] : written) files->removeLeftovers(path);

  location.set(kLocationScan);
  // Two spellings of a name the run writes are told now, not after a scan
  // of a large user file, and before any file is created.
  for (const auto& [files, path] : written) files->foundName(path);
  const std::int64_t recordTotal = recordCount(fs.fileLength(kUserFileName));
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
  }

  location.set(kLocationOutput);
  statistics.writeUserListSection(userList, recordTotal);
  statFile->write(statistics.statFileText(recordTotal));
  statFile->prepare();
  const auto topLists = writeTopLists(tables, fs);

  // The nine files change together or not at all: a failure or a signal up
  // to here leaves every list of the last run as it was.
  endIfSignalled(pendingSignal);
  std::vector<OutputFile*> files = {&userList.file(), statFile.get()};
  for (const auto& file : topLists) files.push_back(file.get());
  commitTogether(files);

  if (web) {
    WebPageFacts facts{statistics.statFigures(recordTotal), &tables, std::string(madeAt)};
    writeWebPage(webFs, *web, webPageBytes(*web, facts));
    if (!web->json.empty()) writeWebOutput(webFs, webOutputs(*web).back(), boardJsonBytes(*web, facts));
  }
  return {recordTotal, web ? web->page : std::string(), web ? web->json : std::string()};
}

}  // namespace mervo
