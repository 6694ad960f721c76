#include "history/history_run.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "files/file_paths.h"
#include "history/history_faults.h"
#include "history/history_files.h"
#include "history/history_journal.h"
#include "history/history_store.h"
#include "history/sqlite_database.h"
#include "lists/top_list_files.h"

namespace mervo {

namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
constexpr int kChartDays = 30;
constexpr const char* kAllTime = "all";

void readState(const UserRecord& record, SlotState& state) {
  state.name.assign(record.name());
  state.figures = {record.calls(),    record.ulFiles(),  record.dlFiles(), record.ulKBytes(),
                   record.dlKBytes(), record.messages(), record.cps()};
}

PeriodGains periodGains(const Figures& gains, const SlotState& now) {
  return {gains[kCalls],    gains[kUlFiles],  gains[kDlFiles],  gains[kUlKBytes],
          gains[kDlKBytes], gains[kMessages], now.figures[kCps]};
}

// Calls `take(rank, row)` for each entry of `table` as written: an empty
// row of the callers list holds its rank but is no one's entry.
template <typename Take>
void forEachEntry(const TopList& table, Take take) {
  std::int64_t rank = 0;
  for (const TopRow& row : table.topRows()) {
    ++rank;
    if (!row.primary.empty()) take(rank, row);
  }
}

// A read of the history that fails is told as such, unless a signal stopped it.
template <typename Read>
auto readingHistory(const PendingSignal& pendingSignal, const std::string& path, Read read) {
  try {
    return read();
  } catch (const SqliteError& error) {
    endIfSignalled(pendingSignal);
    throw historyReadError(error, path);
  }
}

}  // namespace

HistoryRun::HistoryRun(FileSystem& fs, const HistorySettings& settings, const HistoryClock& clock,
                       PendingSignal pendingSignal)
    : calendar_(clock.calendar), pendingSignal_(std::move(pendingSignal)), keepDays_(settings.keepDays) {
  path_ = historyFileName(fs);
  // A missing mervo directory is told as the lists would tell it, not as a
  // history that cannot be opened.
  inRole(PathRole::ListDirectory, [&] { fs.listDirectory(parentDirectory(path_)); });
  // A link to the history is followed only where the lists' links would be:
  // made by the running user or root, and leading to a file.
  inRole(PathRole::History, [&] { fs.checkOutputLinks(path_); });
  // SQLite would copy a hot journal back on its first read.
  refuseForeignJournal(fs, path_, sqliteJournalIsHot, joinPath(clock.databaseDirectory, path_));
  try {
    readingHistory(pendingSignal_, path_, [&] { open(clock, settings); });
  } catch (const HistoryFileRefused& refused) {
    throw refusedHistoryError(refused.fault(), path_);
  }
}

void HistoryRun::open(const HistoryClock& clock, const HistorySettings& settings) {
  const std::int64_t now = clock.now;
  store_ = std::make_unique<HistoryStore>(
      joinPath(clock.databaseDirectory, path_),
      SqliteWaiting{.interrupted = [this] { return signalled(); },
                    .longest = clock.lockWait,
                    .begins =
                        [say = clock.waitBegins, path = path_](std::chrono::milliseconds longest) {
                          if (say) say(path, longest);
                        }});
  const std::vector<RecordedRun> runs = store_->runs();
  firstRun_ = runs.empty();
  time_ = recordingTime(now, runs.empty() ? std::nullopt : std::optional<std::int64_t>(runs.back().time));
  if (time_ != now) {
    notes_.push_back(
        "mervo: the clock is behind the last recorded run; this run is recorded at that run's time.");
  }
  for (Period period : settings.periods) periods_.push_back({period, 0, false, {}, PeriodTables(0), {}});
  readBaselines(runs, settings);
  previousRanks_ = store_->lastRanks();
}

HistoryRun::~HistoryRun() = default;

void HistoryRun::beginPass(std::int64_t recordTotal) {
  for (PeriodState& state : periods_) state.tables = PeriodTables(recordTotal);
  changed_.clear();
  callsGained_ = 0;
  if (firstRun_) {
    // Nothing to walk; every state is new and goes straight to the file.
    readingHistory(pendingSignal_, path_, [&] { store_->startStreaming(time_); });
    haveNext_ = false;
    return;
  }
  readingHistory(pendingSignal_, path_, [&] { store_->startStates(); });
  haveNext_ = readNextState();
}

bool HistoryRun::signalled() const {
  return pendingSignal_ && pendingSignal_() != 0;
}

void HistoryRun::readBaselines(const std::vector<RecordedRun>& recorded, const HistorySettings& settings) {
  std::vector<RecordedRun> runs = recorded;
  const std::int64_t thisRun = runs.empty() ? 1 : runs.back().id + 1;
  runs.push_back({thisRun, time_});
  for (PeriodState& state : periods_) {
    const std::int64_t start = periodStart(state.period, time_, settings.weekStartsOnSunday, calendar_);
    state.baseline = baselineRun(runs, start);
    state.start = start;
    state.countsFromNow = state.baseline.id == thisRun;
  }
}

bool HistoryRun::readNextState() {
  return readingHistory(pendingSignal_, path_, [&] { return store_->nextState(next_); });
}

void HistoryRun::offer(std::int64_t slot, const UserRecord& record, const InclusionRule& rule) {
  bool hasLast = false;
  for (PeriodState& state : periods_) state.hasBase = state.baseIsLast = false;
  while (haveNext_ && next_.slot <= slot) {
    if (next_.slot == slot) {
      std::swap(last_, next_.state);
      hasLast = true;
      for (PeriodState& state : periods_) {
        state.baseIsLast = next_.run <= state.baseline.id;
        if (state.baseIsLast) {
          state.base = last_;
          state.hasBase = true;
        }
      }
    }
    haveNext_ = readNextState();
  }
  readState(record, now_);
  const bool unchanged = hasLast && last_ == now_;
  // A newcomer's calls, and those of a slot taken over, were made since
  // the last run as much as a regular's; a damaged negative count adds none.
  callsGained_ += std::max<std::int64_t>(0, gainsSince(hasLast ? &last_ : nullptr, now_)[kCalls]);
  if (firstRun_) {
    store_->streamState(slot, now_);
  } else if (!unchanged) {
    changed_.add(slot, now_);
  }
  for (PeriodState& state : periods_) {
    // Most users did nothing since the period began: nothing to rank.
    if (state.countsFromNow || (unchanged && state.baseIsLast)) continue;
    const Figures gains = gainsSince(state.hasBase ? &state.base : nullptr, now_);
    state.tables.offer(slot, now_.name, record.accessLevel(), periodGains(gains, now_), rule);
  }
}

std::vector<std::unique_ptr<OutputFile>> HistoryRun::writePeriodLists(FileSystem& fs) const {
  std::vector<std::unique_ptr<OutputFile>> files;
  for (const PeriodState& state : periods_) {
    for (TopListKey list : kWriteOrder) {
      files.push_back(
          writeTopList(state.tables.list(list), periodListPath(list, periodLetter(state.period)), fs));
    }
  }
  return files;
}

std::vector<StoredRank> HistoryRun::ranksOf(const TopTables& allTime) const {
  std::vector<StoredRank> ranks;
  auto add = [&](std::string_view period, TopListKey list, const TopList& table) {
    forEachEntry(table, [&](std::int64_t rank, const TopRow& row) {
      ranks.push_back({std::string(period), std::string(topListFacts(list).stem), rank, row.slot, row.name});
    });
  };
  for (TopListKey list : kWriteOrder) add(kAllTime, list, allTime.list(list));
  for (const PeriodState& state : periods_) {
    for (TopListKey list : kWriteOrder) add(periodKey(state.period), list, state.tables.list(list));
  }
  return ranks;
}

void HistoryRun::record(const TopTables& allTime) {
  RunRecord run;
  run.time = time_;
  run.callsGained = firstRun_ ? 0 : callsGained_;
  run.changed = std::move(changed_);
  run.ranks = ranksOf(allTime);
  run.keepFrom = time_ - std::int64_t{keepDays_} * kSecondsPerDay;
  try {
    const auto id = store_->record(run, [this] { return signalled(); });
    if (!id) throw ProgramInterrupted(pendingSignal_(), interruptedRecordingWords(path_));
  } catch (const SqliteError& error) {
    if (signalled()) {
      throw ProgramInterrupted(pendingSignal_(), interruptedRecordingWords(path_));
    }
    throw historyRecordError(error, path_);
  }
  fillView(allTime, previousRanks_);
}

void HistoryRun::fillView(const TopTables& allTime, const std::vector<StoredRank>& previous) {
  std::map<std::tuple<std::string, std::string, std::int64_t>, const StoredRank*> before;
  for (const StoredRank& rank : previous) before[{rank.period, rank.list, rank.slot}] = &rank;

  auto lists = [&](std::string_view period, auto tableOf) {
    PeriodLists shown;
    shown.key = std::string(period);
    for (TopListKey list : kWriteOrder) {
      const TopList& table = tableOf(list);
      std::vector<RankedEntry> entries;
      forEachEntry(table, [&](std::int64_t rank, const TopRow& row) {
        RankedEntry entry{row.name, {row.primaryValue}, Movement::New, 0, std::nullopt};
        if (table.threeColumns()) entry.figures.push_back(row.secondaryValue);
        auto at = before.find({shown.key, std::string(topListFacts(list).stem), row.slot});
        if (at != before.end() && at->second->name == row.name) {
          const std::int64_t was = at->second->rank;
          entry.movement = was == rank ? Movement::Same : was > rank ? Movement::Up : Movement::Down;
          entry.places = static_cast<int>(was > rank ? was - rank : rank - was);
        }
        entries.push_back(std::move(entry));
      });
      shown.lists.push_back(std::move(entries));
    }
    return shown;
  };
  view_.periods.push_back(
      lists(kAllTime, [&](TopListKey list) -> const TopList& { return allTime.list(list); }));
  for (const PeriodState& state : periods_) {
    PeriodLists shown = lists(periodKey(state.period),
                              [&](TopListKey list) -> const TopList& { return state.tables.list(list); });
    shown.start = calendar_.momentOf(state.start);
    shown.since = calendar_.momentOf(state.baseline.time);
    view_.periods.push_back(std::move(shown));
  }

  const std::int64_t today = dayNumber(calendar_.dateOf(time_));
  const std::int64_t firstDay = today - (kChartDays - 1);
  std::map<std::int64_t, std::int64_t> calls;
  try {
    for (const RunCalls& run : store_->runsSince(calendar_.startOf(dateOfDayNumber(firstDay)))) {
      calls[dayNumber(calendar_.dateOf(run.time))] += run.callsGained;
    }
  } catch (const SqliteError&) {
    // The run is recorded; a chart that cannot be read shows no calls.
  }
  for (std::int64_t day = firstDay; day <= today; ++day) {
    view_.callsPerDay.push_back({dateOfDayNumber(day), calls.count(day) ? calls[day] : 0, false});
  }
}

}  // namespace mervo
