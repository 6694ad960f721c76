#include "run/list_run.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "config/setup_config.h"
#include "config/tornado_directory.h"
#include "files/file_place.h"
#include "history/history_files.h"
#include "history/history_run.h"
#include "history/history_stage.h"
#include "lists/list_files.h"
#include "lists/statistics.h"
#include "lists/top_list_files.h"
#include "lists/top_tables.h"
#include "lists/user_list_writer.h"
#include "metrics/metrics_settings.h"
#include "metrics/prometheus_text.h"
#include "run/program_files.h"
#include "settings/ini_file.h"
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

// What mervo.ini asks the run to write beside its lists.
struct NamedOutputs {
  std::optional<WebSettings> web;
  std::optional<MetricsSettings> metrics;
};

// The files of `outputs`, as mervo.ini names them.
std::vector<std::string> namedFiles(const NamedOutputs& outputs) {
  std::vector<std::string> files;
  if (outputs.web) files.push_back(outputs.web->page);
  if (outputs.web && !outputs.web->json.empty()) files.push_back(outputs.web->json);
  if (outputs.metrics) files.push_back(outputs.metrics->file);
  return files;
}

// Every file the run writes, each on the file system that finds its name:
// the nine lists and the periods' lists in the Tornado tree, and the files
// mervo.ini names, as written. (The history is SQLite's to write, and its
// journal is no leftover of the run's own.)
std::vector<std::pair<FileSystem*, std::string>> writtenPaths(FileSystem& fs, const NamedOutputs& outputs,
                                                              const std::optional<HistorySettings>& history) {
  std::vector<std::pair<FileSystem*, std::string>> paths;
  for (const std::string& path : listFilePaths()) paths.emplace_back(&fs, path);
  if (history) {
    for (const std::string& path : historyListPaths(*history)) paths.emplace_back(&fs, path);
  }
  for (const std::string& path : namedFiles(outputs)) paths.emplace_back(&fs.pathsAsWritten(), path);
  return paths;
}

// What runs that died left beside `written`: each file system looks
// through a directory once for all its paths there.
void removeLeftoversOf(const std::vector<std::pair<FileSystem*, std::string>>& written) {
  std::vector<FileSystem*> systems;
  for (const auto& entry : written) {
    if (std::find(systems.begin(), systems.end(), entry.first) == systems.end())
      systems.push_back(entry.first);
  }
  for (FileSystem* files : systems) {
    std::vector<std::string> paths;
    for (const auto& [system, path] : written) {
      if (system == files) paths.push_back(path);
    }
    files->removeLeftoversOf(paths);
  }
}

// Neither the page, its JSON copy nor the figures for monitoring takes the
// place of a file the program reads or writes, nor of each other; a page
// that could not be written is found out now, not after the scan.
void checkNamedOutputs(FileSystem& webFs, const NamedOutputs& outputs, std::vector<ProgramFile> own) {
  if (const auto& web = outputs.web) {
    refuseProgramFile(webFs, web->page, "page", own);
    if (!web->json.empty()) {
      refuseProgramFile(webFs, web->json, "json", own);
      refuseSameFile(webFs, web->page, web->json);
    }
    checkPageDirectory(*web, webFs);
  }
  if (const auto& metrics = outputs.metrics) {
    if (const auto& web = outputs.web) {
      own.push_back({"web page (page in mervo.ini)", placeOf(webFs, web->page)});
      if (!web->json.empty())
        own.push_back({"web page's JSON copy (json in mervo.ini)", placeOf(webFs, web->json)});
    }
    refuseProgramFile(webFs, metrics->file, "[metrics] file", own, PathRole::Metrics);
    checkMetricsDirectory(*metrics, webFs);
  }
}

// The figures of the pass that stands, for a run that began `microseconds`
// ago at `startSeconds`, with the history's own when there is one.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): users, then the run's start and length, as the
// metrics list them.
MetricsFigures metricsFigures(std::int64_t users, const Statistics& statistics, std::int64_t startSeconds,
                              std::int64_t microseconds, const HistoryRun* history) {
  MetricsFigures figures{.users = users,
                         .totals = statistics.totals(),
                         .runStartSeconds = startSeconds,
                         .runMicroseconds = microseconds,
                         .history = std::nullopt};
  if (history)
    figures.history = HistoryFigures{history->view().recordedSinceStart, history->view().activeUsers};
  return figures;
}

// Microseconds on `clock` since `start`.
std::int64_t microsecondsSince(const SteadyClock& clock, std::chrono::nanoseconds start) {
  if (!clock) return 0;
  return std::chrono::duration_cast<std::chrono::microseconds>(clock() - start).count();
}

// The top-10 tables for `recordTotal` users: memory they cannot have is
// told as the user file's.
TopTables tablesFor(std::int64_t recordTotal) {
  try {
    return TopTables(recordTotal, kAllTimeLists);
  } catch (const std::bad_alloc&) {
    throw RunError(kOutOfMemory, "top-10 tables",
                   FailureFacts{.path = kUserFileName, .role = PathRole::UserFile});
  }
}

// What one pass over users.tor found, once its lists are in place.
struct ListPass {
  std::int64_t recordTotal = 0;
  Statistics statistics;
  std::unique_ptr<TopTables> tables;
};

struct PassInputs {
  FileSystem& fs;
  ErrorLocation& location;
  const PendingSignal& pendingSignal;
  const ListRunSetup& setup;
  std::size_t flushThreshold;
  HistoryRun* history;  // none without a history
};

// One pass: scans users.tor and commits the nine lists, unless users.tor
// is no longer the file `before` describes once the scan is done; then
// nothing is committed.
std::optional<ListPass> scanAndCommit(const PassInputs& in, const std::optional<FileIdentity>& before) {
  FileSystem& fs = in.fs;
  ErrorLocation& location = in.location;
  location.set(kLocationScan);
  ListPass pass;
  pass.recordTotal = inRole(PathRole::UserFile, [&] { return recordCount(fs.fileLength(kUserFileName)); });
  pass.tables = std::make_unique<TopTables>(tablesFor(pass.recordTotal));
  UserListWriter userList(inRole(PathRole::List, [&] { return fs.create(kUserListPath); }), location,
                          in.flushThreshold);
  auto statFile = inRole(PathRole::List, [&] { return fs.create(kStatFilePath); });
  std::unique_ptr<InputFile> userFile =
      inRole(PathRole::UserFile, [&] { return fs.openRead(kUserFileName); });
  const bool historyStaged = in.history && HistoryStage::fits(*userFile);
  UserFile users(std::move(userFile));
  // The flags are read as numbers once, not once per record and list.
  const InclusionRule rule(in.setup);
  // The history's work leaves the scan's thread where it can: the states it
  // counts from are read while the scan begins.
  std::optional<HistoryStage> stage;
  if (historyStaged) {
    stage.emplace(*in.history, pass.recordTotal, rule);
  } else if (in.history) {
    in.history->beginPass(pass.recordTotal);
  }

  for (std::int64_t i = 1; i <= pass.recordTotal; ++i) {
    if (i % kSignalCheckInterval == 0) endIfSignalled(in.pendingSignal);
    location.set(kLocationScan);
    // Read where its card is made from, so that the record is copied once.
    UserRecord& record = userList.nextRecord();
    inRole(PathRole::UserFile, [&] { users.readRecord(i, record); });
    pass.statistics.accumulate(record, rule);
    inRole(PathRole::List, [&] { userList.writeCard(i, record); });
    pass.tables->offer(i, record, rule);
    if (stage) {
      stage->offer(i, record);
    } else if (in.history) {
      in.history->offer(i, record, rule);
    }
  }
  if (stage) stage->finish();

  location.set(kLocationOutput);
  return inRole(PathRole::List, [&]() -> std::optional<ListPass> {
    pass.statistics.finishUserList(userList, pass.recordTotal);
    statFile->write(pass.statistics.statFileText(pass.recordTotal));
    const auto topLists = writeTopLists(*pass.tables, fs);
    const auto periodLists =
        in.history ? in.history->writePeriodLists(fs) : std::vector<std::unique_ptr<OutputFile>>();
    const auto quietLists =
        in.history ? in.history->writeQuietLists(fs) : std::vector<std::unique_ptr<OutputFile>>();

    std::vector<OutputFile*> files = {&userList.file(), statFile.get()};
    for (const auto& file : topLists) files.push_back(file.get());
    for (const auto& file : periodLists) files.push_back(file.get());
    for (const auto& file : quietLists) files.push_back(file.get());
    prepareTogether(files);
    // Records of two moments (cut short, or rewritten under the scan) make
    // no lists; the files not committed go, and the old lists stay.
    if (fs.fileIdentity(kUserFileName) != before) return std::nullopt;
    // The nine files, the periods' lists and the quiet lists change together
    // or not at all:
    // a failure or a signal up to here leaves every list of the last run as
    // it was.
    endIfSignalled(in.pendingSignal);
    commitTogether(files);
    return std::move(pass);
  });
}

// Passes until one finds users.tor unchanged from before its scan to after
// its commit, so that the lists describe one users.tor that stayed still,
// and the newest one: a change that comes while the lists are committed
// asks for another pass. What the run records beyond the lists follows
// this step, once, from the pass that stands.
ListPass passOverStillUserFile(const PassInputs& in) {
  for (int pass = 1;; ++pass) {
    const std::optional<FileIdentity> before = in.fs.fileIdentity(kUserFileName);
    std::optional<ListPass> done = scanAndCommit(in, before);
    if (done && in.fs.fileIdentity(kUserFileName) == before) return std::move(*done);
    if (pass == kMaxListPasses) {
      in.location.set(kLocationScan);
      throw userFileUnstableError(kUserFileName, in.fs.resolvedPath(kUserFileName), kMaxListPasses,
                                  done.has_value());
    }
    endIfSignalled(in.pendingSignal);
  }
}

}  // namespace

ListRunOutcome runListRun(FileSystem& fs, ErrorLocation& location, const PendingSignal& pendingSignal,
                          std::size_t flushThreshold, const std::optional<BoardMoment>& madeAt,
                          const HistoryInputs& clock, const SteadyClock& steadyClock) {
  const std::chrono::nanoseconds started = steadyClock ? steadyClock() : std::chrono::nanoseconds{};
  location.set(kLocationSetup);
  const ListRunSetup setup = loadListRunSetup(fs);
  // mervo.ini is checked whole, every section, before anything is written.
  const MervoIni ini = loadMervoIni(fs);
  const NamedOutputs outputs{parseWebSettings(ini.web, ini.fileName),
                             parseMetricsSettings(ini.metrics, ini.fileName)};
  const std::optional<WebSettings>& web = outputs.web;
  // The history needs the calendar its periods follow.
  const std::optional<HistorySettings> historySettings = clock.calendar ? ini.history : std::nullopt;
  const LocalCalendar* calendar = clock.calendar;
  std::unique_ptr<LocalCalendar> zoned;
  if (historySettings && !historySettings->timeZone.empty()) {
    const std::string& zone = historySettings->timeZone;
    if (!clock.zoneKnown || !clock.calendarFor || !clock.zoneKnown(zone)) {
      refuseIniLine(ini.fileName, historySettings->timeZoneLine,
                    "time_zone takes a zone of the system's zone database, such as Europe/Berlin, not \"" +
                        zone + "\"");
    }
    zoned = clock.calendarFor(zone);
    calendar = zoned.get();
  }
  std::vector<ProgramFile> own;
  locateProgramFiles(fs, settingsDirectoryFiles(), own);
  enterTornadoDirectory(fs, setup.tornadoPath);
  // The page's names are the web's, where case matters: no DOS lookup.
  FileSystem& webFs = fs.pathsAsWritten();
  // One list run at a time for a Tornado directory; with it held, what a
  // run that died left of the lists is surely nobody's, and goes.
  const auto lock = inRole(PathRole::TornadoDirectory, [&] { return fs.lockDirectory("."); });
  locateProgramFiles(fs, tornadoDirectoryFiles(), own);
  // The history's files are its own with [history] off too: the board's
  // history is kept, only not added to, and a period dropped from the
  // settings keeps its lists.
  locateProgramFiles(fs, historyFilePaths(), own);
  checkNamedOutputs(webFs, outputs, own);
  const auto written = writtenPaths(fs, outputs, historySettings);
  // A link another user planted, or one to nowhere, is told before the scan.
  for (const auto& [files, path] : written) files->checkOutputLinks(path);
  removeLeftoversOf(written);

  location.set(kLocationScan);
  // Two spellings of a name the run writes are told now, not after a scan
  // of a large user file, and before any file is created.
  // (The words of the files mervo.ini names tell of a file written after
  // the lists: not yet.)
  for (const auto& entry : written) {
    const PathRole role = entry.first == &webFs ? PathRole::None : PathRole::List;
    inRole(role, [&entry] { entry.first->foundName(entry.second); });
  }
  // A history that cannot be used is told before any file is written.
  std::optional<HistoryRun> history;
  if (historySettings) {
    history.emplace(fs, *historySettings,
                    HistoryClock{*calendar, clock.now, clock.databaseDirectory, clock.lockWait,
                                 clock.waitBegins, historySettings->timeZone},
                    pendingSignal);
  }
  const ListPass pass = passOverStillUserFile(
      {fs, location, pendingSignal, setup, flushThreshold, history ? &*history : nullptr});

  const std::optional<MetricsSettings>& metrics = outputs.metrics;
  ListRunOutcome outcome{pass.recordTotal,
                         web ? web->page : std::string(),
                         web ? web->json : std::string(),
                         metrics ? metrics->file : std::string(),
                         {},
                         {},
                         {}};
  if (history) {
    history->record(*pass.tables);
    outcome.notes = history->notes();
    for (Period period : historySettings->periods) {
      WrittenPeriodLists& periodLists = outcome.periods.emplace_back();
      periodLists.period = periodKey(period);
      for (const std::string& path : periodListPaths(period)) periodLists.lists.push_back(fs.foundName(path));
    }
    for (const std::string& path : quietListPaths()) outcome.quietLists.push_back(fs.foundName(path));
  }
  if (web) {
    // The page's time by the board's calendar too, where time_zone names one.
    const std::optional<BoardMoment> pageTime = zoned && madeAt ? zoned->momentOf(madeAt->epoch) : madeAt;
    WebPageFacts facts{pass.statistics.statFigures(pass.recordTotal), pass.tables.get(), pageTime,
                       history ? &history->view() : nullptr};
    writeWebPage(webFs, *web, webPageBytes(*web, facts));
    if (!web->json.empty()) writeJsonCopy(webFs, *web, boardJsonBytes(*web, facts));
  }
  if (metrics) {
    const MetricsFigures figures =
        metricsFigures(pass.recordTotal, pass.statistics, clock.now, microsecondsSince(steadyClock, started),
                       history ? &*history : nullptr);
    writeMetricsFile(webFs, *metrics, prometheusText(figures));
  }
  return outcome;
}

}  // namespace mervo
