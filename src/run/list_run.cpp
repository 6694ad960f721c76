#include "run/list_run.h"

#include <new>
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
  if (web) paths.emplace_back(&fs.pathsAsWritten(), web->page);
  if (web && !web->json.empty()) paths.emplace_back(&fs.pathsAsWritten(), web->json);
  return paths;
}

// The top-10 tables for `recordTotal` users: memory they cannot have is
// told as the user file's.
TopTables tablesFor(std::int64_t recordTotal) {
  try {
    return TopTables(recordTotal);
  } catch (const std::bad_alloc&) {
    throw RunError(kOutOfMemory, "top-10 tables",
                   FailureFacts{.path = kUserFileName, .role = PathRole::UserFile});
  }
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
  const auto lock = inRole(PathRole::TornadoDirectory, [&] { return fs.lockDirectory("."); });
  // A page that could not be written is found out now, not after the scan.
  if (web) checkPageDirectory(*web, webFs);
  const auto written = writtenPaths(fs, web);
  for (const auto& [files, path] : written) files->removeLeftovers(path);

  location.set(kLocationScan);
  // Two spellings of a name the run writes are told now, not after a scan
  // of a large user file, and before any file is created.
  // (The page's words tell of a page written after the lists: not yet.)
  for (const auto& entry : written) {
    const PathRole role = web && entry.second == web->page ? PathRole::None : PathRole::List;
    inRole(role, [&entry] { entry.first->foundName(entry.second); });
  }
  const std::int64_t recordTotal =
      inRole(PathRole::UserFile, [&] { return recordCount(fs.fileLength(kUserFileName)); });
  TopTables tables = tablesFor(recordTotal);
  UserListWriter userList(inRole(PathRole::List, [&] { return fs.create(kUserListPath); }), location,
                          flushThreshold);
  auto statFile = inRole(PathRole::List, [&] { return fs.create(kStatFilePath); });
  UserFile users(inRole(PathRole::UserFile, [&] { return fs.openRead(kUserFileName); }));

  // The flags are read as numbers once, not once per record and list.
  const InclusionRule rule(setup);
  Statistics statistics;
  UserRecord record;
  for (std::int64_t i = 1; i <= recordTotal; ++i) {
    if (i % kSignalCheckInterval == 0) {
      endIfSignalled(pendingSignal);
    }
    location.set(kLocationScan);
    inRole(PathRole::UserFile, [&] { users.readRecord(i, record); });
    statistics.accumulate(record, rule);
    inRole(PathRole::List, [&] { userList.writeCard(i, record); });
    tables.offer(i, record, rule);
  }

  location.set(kLocationOutput);
  inRole(PathRole::List, [&] {
    statistics.writeUserListSection(userList, recordTotal);
    statFile->write(statistics.statFileText(recordTotal));
    statFile->prepare();
    const auto topLists = writeTopLists(tables, fs);

    // The nine files change together or not at all: a failure or a signal
    // up to here leaves every list of the last run as it was.
    endIfSignalled(pendingSignal);
    std::vector<OutputFile*> files = {&userList.file(), statFile.get()};
    for (const auto& file : topLists) files.push_back(file.get());
    commitTogether(files);
  });

  if (web) {
    WebPageFacts facts{statistics.statFigures(recordTotal), &tables, std::string(madeAt)};
    writeWebPage(webFs, *web, webPageBytes(*web, facts));
    if (!web->json.empty()) writeJsonCopy(webFs, *web, boardJsonBytes(*web, facts));
  }
  return {recordTotal, web ? web->page : std::string(), web ? web->json : std::string()};
}

}  // namespace mervo
