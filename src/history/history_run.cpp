#include "history/history_run.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "files/file_paths.h"
#include "history/calendar_days.h"
#include "history/daily_calls.h"
#include "history/history_faults.h"
#include "history/history_files.h"
#include "history/history_journal.h"
#include "history/history_store.h"
#include "history/sqlite_database.h"
#include "lists/top_list_files.h"

namespace mervo {

namespace {

constexpr int kChartDays = 30;
// A gap between two runs longer than this many days is said.
constexpr int kQuietDays = 7;
constexpr const char* kAllTime = "all";

// A name's place among the older states' names (FNV-1a, folded to 32 bits).
std::uint32_t nameHash(std::string_view name) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ull;
  }
  return static_cast<std::uint32_t>(hash ^ hash >> 32);
}

// Adds what each figure gained (the CPS is no gain) to `totals`.
void addGains(FigureTotals& totals, const Figures& gains) {
  for (Figure figure : kFigures) {
    if (figure != Figure::cps) totals[figure] += std::max(0, gains[figure]);
  }
}

// What a period's lists rank: the gains, but the CPS now for the CPS.
Figures rankedInPeriod(Figures gains, const SlotState& now) {
  gains[Figure::cps] = now.figures[Figure::cps];
  return gains;
}

// Calls `take(rank, row)` for each entry of `table` as written: an empty
// row of the callers list holds its rank but is no one's entry.
template <typename Take>
void forEachEntry(const TopList& table, Take take) {
  std::int64_t rank = 0;
  for (const TopRow& row : table.topRows()) {
    // Counted before the test for an empty row: with the second of three rows empty, `take` sees
    // ranks 1 and 3.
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
    : calendar_(clock.calendar), fs_(fs), pendingSignal_(std::move(pendingSignal)), zone_(clock.zone) {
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
  sayWhereThePeriodsStand(fs, settings);
}

void HistoryRun::sayWhereThePeriodsStand(FileSystem& fs, const HistorySettings& settings) {
  const std::vector<std::string> lists = periodListPaths(settings);
  if (lists.empty()) return;
  firstList_ = lists.front();
  const std::optional<FileIdentity> list = fs.fileIdentity(firstList_);
  if (!lastRun_) {
    // Every run folded in as dated ahead is no new history.
    if (list && foldFrom_ == 0) {
      notes_.push_back("mervo: a new history begins in " + path_ + " beside period lists of an older one; " +
                       sinceWords());
    }
    return;
  }
  // Each run puts new lists in place: lists other than the last run's are
  // those of a run the history does not know, one after the copy of the
  // history that was put back.
  const std::optional<HistoryTotals> totals =
      readingHistory(pendingSignal_, path_, [&] { return store_->totals(); });
  const bool known = totals && totals->listsInode != 0;
  if (list && known &&
      (static_cast<std::uint64_t>(totals->listsDevice) != list->device ||
       static_cast<std::uint64_t>(totals->listsInode) != list->inode)) {
    notes_.push_back("mervo: the period lists are newer than the history's last run, " +
                     localTime(lastRun_->time) + ": an older " + path_ +
                     " was put back, or a run's lists were written but not recorded; " + sinceWords());
  } else if (time_ - lastRun_->time > kQuietDays * kSecondsPerDay) {
    notes_.push_back("mervo: the history's last run was " + localTime(lastRun_->time) + ", more than " +
                     std::to_string(kQuietDays) + " days ago; " + sinceWords());
  }
}

std::string HistoryRun::sinceWords() const {
  std::string words = "the periods count from";
  for (const PeriodState& state : periods_) {
    words += (&state == &periods_.front() ? " " : ", ") + std::string(periodKey(state.period)) + " " +
             (state.countsFromNow ? "this run" : localTime(state.baseline.time));
  }
  return words + ".";
}

void HistoryRun::open(const HistoryClock& clock, const HistorySettings& settings) {
  time_ = clock.now;
  store_ = std::make_unique<HistoryStore>(
      joinPath(clock.databaseDirectory, path_),
      SqliteWaiting{.interrupted = [this] { return signalled(); },
                    .longest = clock.lockWait,
                    .begins =
                        [say = clock.waitBegins, path = path_](std::chrono::milliseconds longest) {
                          if (say) say(path, longest);
                        }});
  std::vector<StoredRun> runs = store_->runs();
  firstRun_ = runs.empty();
  thisRun_ = runs.empty() ? 1 : runs.back().id + 1;
  const std::optional<std::int64_t> lastRecorded =
      runs.empty() ? std::nullopt : std::optional<std::int64_t>(runs.back().time);
  foldRunsAhead(runs);
  if (!runs.empty()) lastRun_ = runs.back();
  if (!runs.empty() && runs.back().zone != zone_) {
    const auto named = [](const std::string& zone) {
      return zone.empty() ? std::string("the system's") : zone;
    };
    notes_.push_back("mervo: the board's time zone is " + named(zone_) + ", the last run's was " +
                     named(runs.back().zone) + "; the periods follow " + named(zone_) + " from now on.");
  }
  for (Period period : settings.periods)
    periods_.push_back({period, 0, false, false, {}, TopTables(0, kPeriodLists), {}});
  readBaselines(runs, settings);
  previousRanks_ = store_->lastRanks();
  openPeople(runs, lastRecorded, settings);
}

void HistoryRun::openPeople(const std::vector<StoredRun>& runs, std::optional<std::int64_t> lastRecorded,
                            const HistorySettings& settings) {
  const auto totals = store_->totals();
  peopleRun_.time = time_;
  peopleRun_.first = firstRun_;
  if (!runs.empty()) peopleRun_.previousRun = runs.back().time;
  peopleRun_.firstRun = totals ? std::min(totals->firstRun, time_) : time_;
  peopleRun_.quietDays = settings.quietDays;
  peopleRun_.weekStartsOnSunday = settings.weekStartsOnSunday;
  records_ = store_->records();
  const LocalDate today = calendar_.dateOf(time_);
  todayStart_ = calendar_.startOf(today);
  newDay_ = !lastRecorded || calendar_.dateOf(*lastRecorded) != today;
  // The calls of the day so far count only for a user seen today.
  if (!newDay_) dayCallers_ = store_->dayCallers();
}

// A run dated after this one was made by a clock that was ahead then (or is
// behind now): counting from it would freeze the periods until the clock
// caught up, so it is folded into this run, its gains this run's.
void HistoryRun::foldRunsAhead(std::vector<StoredRun>& runs) {
  const auto ahead =
      std::find_if(runs.begin(), runs.end(), [&](const StoredRun& run) { return run.time > time_; });
  if (ahead == runs.end()) return;
  foldFrom_ = ahead->id;
  const std::int64_t latest = std::max_element(ahead, runs.end(), [](const StoredRun& a, const StoredRun& b) {
                                return a.time < b.time;
                              })->time;
  for (auto run = ahead; run != runs.end(); ++run) callsAhead_ += run->callsGained;
  notes_.push_back("mervo: the history's last run is dated " + localTime(latest) + ", after this run at " +
                   localTime(time_) + "; its gains count as this run's.");
  runs.erase(ahead, runs.end());
  firstRun_ = false;
}

std::string HistoryRun::localTime(std::int64_t time) const {
  const LocalDate date = calendar_.dateOf(time);
  const std::int64_t ofDay = (time + calendar_.utcOffsetOf(time)) % kSecondsPerDay;
  const std::int64_t seconds = ofDay < 0 ? ofDay + kSecondsPerDay : ofDay;
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60));
  return isoDate(date) + " " + clock;
}

HistoryRun::~HistoryRun() = default;

void HistoryRun::beginPass(std::int64_t recordTotal) {
  for (PeriodState& state : periods_) {
    state.tables = TopTables(recordTotal, kPeriodLists);
    state.gained = {};
  }
  // What a pass before this one began to record goes.
  store_->cancelRecording();
  recordingStarted_ = false;
  changed_.clear();
  replaced_.clear();
  PeopleRun people = peopleRun_;
  people.recordTotal = recordTotal;
  people_.emplace(calendar_, people);
  seenNow_.clear();
  renames_ = {};
  slotCount_ = recordTotal;
  callsGained_ = 0;
  boardGained_ = boardTotals_ = {};
  pastAt_ = pastEnd_ = 0;
  if (firstRun_) {
    // Nothing to walk; every state is new and goes straight to the file.
    readingHistory(pendingSignal_, path_, [&] { store_->startStreaming(time_); });
    haveNext_ = false;
    return;
  }
  std::vector<std::int64_t> baselines;
  for (const PeriodState& state : periods_) {
    if (!state.countsFromNow) baselines.push_back(state.baseline.id);
  }
  readingHistory(pendingSignal_, path_, [&] {
    past_ = store_->pastStates(baselines);
    pastNames_.clear();
    pastNamed_ = false;
    store_->startStates();
  });
  haveNext_ = readNextState();
}

bool HistoryRun::signalled() const {
  return pendingSignal_ && pendingSignal_() != 0;
}

void HistoryRun::readBaselines(const std::vector<StoredRun>& recorded, const HistorySettings& settings) {
  std::vector<RecordedRun> runs;
  runs.reserve(recorded.size() + 1);
  for (const StoredRun& run : recorded) runs.push_back({run.id, run.time});
  runs.push_back({thisRun_, time_});
  auto runOf = [&](const RecordedRun& run) {
    for (const StoredRun& stored : recorded) {
      if (stored.id == run.id) return stored;
    }
    return StoredRun{run.id, run.time, 0, zone_};
  };
  keepFrom_ = thisRun_;
  const std::int64_t lastRun = recorded.empty() ? 0 : recorded.back().id;
  for (PeriodState& state : periods_) {
    const std::int64_t start = periodStart(state.period, time_, settings.weekStartsOnSunday, calendar_);
    state.baseline = runOf(baselineRun(runs, start));
    state.start = start;
    state.countsFromNow = state.baseline.id == thisRun_;
    state.firstOfPeriod = state.countsFromNow || state.baseline.id == lastRun;
    keepFrom_ = std::min(keepFrom_, state.baseline.id);
  }
  // keep_days and the chart count in local days: from the first second of
  // the day so many days back, whatever the days' lengths between.
  const std::int64_t today = dayNumber(calendar_.dateOf(time_));
  const auto runBefore = [&](std::int64_t days) {
    return baselineRun(runs, calendar_.startOf(dateOfDayNumber(today - days))).id;
  };
  keepFrom_ = std::min(keepFrom_, runBefore(settings.keepDays));
  // The chart's first day needs the run before it, for the calls made since.
  keepRunsFrom_ = std::min(keepFrom_, runBefore(kChartDays - 1));
}

bool HistoryRun::readNextState() {
  return readingHistory(pendingSignal_, path_, [&] { return store_->nextState(next_); });
}

bool HistoryRun::stateAt(std::int64_t run, SlotState& state) {
  if (hasLast_ && last_.run <= run) {
    state = last_.state;
    return true;
  }
  for (std::size_t i = pastAt_; i < pastEnd_; ++i) {
    if (past_.heldAt(i, run)) {
      past_.stateOf(i, state);
      return true;
    }
  }
  return false;
}

// Names in users.tor are unique: a user whose record moved (the file
// packed or sorted) is found by name, among the older states the run held
// or else among the latest states.
bool HistoryRun::namedStateAt(std::int64_t run, SlotState& state) {
  if (now_.name.empty()) return false;
  if (!pastNamed_) {
    if (past_.size() > UINT32_MAX) throw std::length_error("too many older states");
    pastNames_.resize(past_.size());
    for (std::size_t i = 0; i < past_.size(); ++i)
      pastNames_[i] = std::uint64_t{nameHash(past_.name(i))} << 32 | static_cast<std::uint32_t>(i);
    std::sort(pastNames_.begin(), pastNames_.end());
    pastNamed_ = true;
  }
  const std::uint64_t hash = std::uint64_t{nameHash(now_.name)} << 32;
  for (auto at = std::lower_bound(pastNames_.begin(), pastNames_.end(), hash);
       at != pastNames_.end() && (*at >> 32) == (hash >> 32); ++at) {
    const std::size_t i = static_cast<std::uint32_t>(*at);
    if (past_.name(i) == now_.name && past_.heldAt(i, run)) {
      past_.stateOf(i, state);
      return true;
    }
  }
  for (const StoredState& named : latestOfName()) {
    if (named.run <= run) {
      state = named.state;
      return true;
    }
  }
  return false;
}

const std::vector<StoredState>& HistoryRun::latestOfName() {
  if (!namedRead_) {
    named_ = readingHistory(pendingSignal_, path_, [&] { return store_->latestNamed(now_.name); });
    namedRead_ = true;
  }
  return named_;
}

void HistoryRun::offer(std::int64_t slot, const UserRecord& record, const InclusionRule& rule) {
  offer(slot, record.name(), record.accessLevel(), record.figures(), rule);
}

void HistoryRun::offer(std::int64_t slot, std::string_view name, std::int32_t accessLevel,
                       const Figures& figures, const InclusionRule& rule) {
  hasLast_ = false;
  while (haveNext_ && next_.slot <= slot) {
    if (next_.slot == slot) {
      std::swap(last_, next_);
      hasLast_ = true;
    }
    haveNext_ = readNextState();
  }
  while (pastAt_ < past_.size() && past_.slot(pastAt_) < slot) ++pastAt_;
  for (pastEnd_ = pastAt_; pastEnd_ < past_.size() && past_.slot(pastEnd_) == slot;) ++pastEnd_;
  now_.name.assign(name);
  now_.figures = figures;
  namedRead_ = false;
  for (Figure figure : kFigures) {
    if (figure != Figure::cps) boardTotals_[figure] += now_.figures[figure];
  }
  // The user's state at the last run: the slot's, or where the slot held
  // another name, the one of this name in another slot.
  const StoredState* before = hasLast_ && last_.state.name == now_.name ? &last_ : nullptr;
  if (!before && !firstRun_ && !now_.name.empty()) {
    const std::vector<StoredState>& moved = latestOfName();
    // The user's last state is the one set last, where a packed file left
    // the name in a slot past its end too.
    const auto newest = std::max_element(
        moved.begin(), moved.end(), [](const StoredState& a, const StoredState& b) { return a.run < b.run; });
    if (newest != moved.end()) before = &*newest;
  }
  const Figures gained = gainsSince(before ? &before->state : nullptr, now_);
  // A newcomer's calls, and those of a slot taken over, were made since
  // the last run as much as a regular's; a damaged negative count adds none.
  callsGained_ += std::max<std::int64_t>(0, gained[Figure::calls]);
  if (!firstRun_) addGains(boardGained_, gained);
  const Seen seen = people_->take(slot, now_.name, now_.figures[Figure::calls], gained[Figure::calls],
                                  seenBefore(before), rule.counts(pairOf(TopListKey::topcall), accessLevel));
  const std::optional<std::int64_t> lastSeen = seen.lastSeen;
  if (seen.lastSeen == time_ && seen.dayCalls > 0) seenNow_[now_.name] = seen.dayCalls;

  const bool unchanged = hasLast_ && last_.state == now_;
  if (firstRun_) {
    store_->streamState(slot, now_, std::nullopt);
    if (slot == slotCount_) store_->endStreaming();
  } else if (!unchanged || last_.lastSeen != lastSeen) {
    changed_.add(slot, now_, unchanged ? last_.run : 0, lastSeen);
    if (!hasLast_ || last_.state.name != now_.name)
      renames_.add(slot, hasLast_ ? std::string_view(last_.state.name) : std::string_view(), now_.name);
    // The state it replaces is kept for the periods, unless a run dated
    // ahead set it: that run's states become this run's.
    if (hasLast_ && !unchanged && (foldFrom_ == 0 || last_.run < foldFrom_))
      replaced_.add(slot, last_.state, last_.run);
  }
  offerToPeriods(slot, accessLevel, rule, unchanged);
  if (slot == slotCount_ && !firstRun_) {
    // The scan is over: what the run adds goes into the file while the
    // lists are written and committed.
    store_->startRecording(runRecord(), [this] { return signalled(); });
    recordingStarted_ = true;
  }
}

Seen HistoryRun::seenBefore(const StoredState* before) const {
  if (!before) return {};
  Seen seen{before->lastSeen, 0};
  // Seen by a run dated ahead, which this one folds in: seen now.
  if (seen.lastSeen && *seen.lastSeen > time_) seen.lastSeen = time_;
  if (before->lastSeen && *before->lastSeen >= todayStart_ && !dayCallers_.empty()) {
    const auto at = dayCallers_.find(before->state.name);
    if (at != dayCallers_.end()) seen.dayCalls = at->second;
  }
  return seen;
}

void HistoryRun::offerToPeriods(std::int64_t slot, std::int32_t accessLevel, const InclusionRule& rule,
                                bool unchanged) {
  for (PeriodState& state : periods_) {
    // Most users did nothing since the period began: nothing to rank.
    if (state.countsFromNow) continue;
    const std::int64_t baseline = state.baseline.id;
    if (unchanged && last_.run <= baseline) continue;
    bool hasBase = stateAt(baseline, base_);
    if (!hasBase || base_.name != now_.name) hasBase = namedStateAt(baseline, base_) || hasBase;
    const Figures gains = gainsSince(hasBase ? &base_ : nullptr, now_);
    addGains(state.gained, gains);
    state.tables.offer(slot, now_.name, accessLevel, rankedInPeriod(gains, now_), rule);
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

// Collects the ranks under period, list stem and slot, the same three parts by which fillView
// looks them up in the next run.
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

std::vector<std::unique_ptr<OutputFile>> HistoryRun::writeQuietLists(FileSystem& fs) const {
  return mervo::writeQuietLists(people_->quiet(), calendar_, fs);
}

// What the run adds but its ranks and its lists' file: all known once the
// scan is over. The book with this run's calls is kept for the view.
RunRecord HistoryRun::runRecord() {
  recordedBook_ = records_;
  recordedSet_ = {};
  if (const auto counted = people_->recordedCalls(callsGained_))
    recordedSet_ = addRecordedCalls(recordedBook_, *counted);
  RunRecord run;
  run.people = {recordedBook_, newDay_, std::move(seenNow_)};
  run.time = time_;
  run.callsGained = firstRun_ ? 0 : callsGained_ + callsAhead_;
  run.zone = zone_;
  run.changed = std::move(changed_);
  run.replaced = std::move(replaced_);
  run.renames = std::move(renames_);
  run.slotCount = slotCount_;
  run.gained = boardGained_;
  run.foldFrom = foldFrom_;
  run.keepFrom = keepFrom_;
  run.keepRunsFrom = keepRunsFrom_;
  return run;
}

void HistoryRun::record(const TopTables& allTime) {
  // A later run's states went into the file as the lists were written; the
  // ranks and the lists' file go with them now.
  RunRecord run = recordingStarted_ ? RunRecord{} : runRecord();
  recordingStarted_ = false;
  records_ = recordedBook_;
  recordsSet_ = recordedSet_;
  run.ranks = ranksOf(allTime);
  // The lists are in place: which file the first is, for the next run to know.
  if (!firstList_.empty()) {
    if (const auto list = fs_.fileIdentity(firstList_)) {
      run.listsDevice = static_cast<std::int64_t>(list->device);
      run.listsInode = static_cast<std::int64_t>(list->inode);
    }
  }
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
  // The run is recorded; what cannot be read back shows as unknown.
  std::optional<HistoryTotals> totals;
  std::vector<StoredRun> runs;
  try {
    totals = store_->totals();
    runs = store_->runs();
  } catch (const SqliteError&) {
  }
  std::vector<std::int64_t> ranked;
  auto rankedOf = [&](const TopList& table) {
    forEachEntry(table, [&](std::int64_t, const TopRow& row) { ranked.push_back(row.slot); });
  };
  for (TopListKey list : kWriteOrder) rankedOf(allTime.list(list));
  for (const PeriodState& state : periods_) {
    for (TopListKey list : kWriteOrder) rankedOf(state.tables.list(list));
  }
  std::map<std::int64_t, std::optional<std::int64_t>> lastSeen;
  try {
    lastSeen = store_->lastSeenOf(ranked);
  } catch (const SqliteError&) {
  }

  auto lists = [&](std::string_view period, bool firstOfPeriod, auto tableOf) {
    PeriodLists shown;
    shown.key = std::string(period);
    for (TopListKey list : kWriteOrder) {
      const TopList& table = tableOf(list);
      std::vector<RankedEntry> entries;
      forEachEntry(table, [&](std::int64_t rank, const TopRow& row) {
        RankedEntry entry{row.name, {row.primaryValue}, Movement::New, 0, std::nullopt};
        if (table.threeColumns()) entry.figures.push_back(row.secondaryValue);
        auto at = before.find({shown.key, std::string(topListFacts(list).stem), row.slot});
        if (!firstOfPeriod && at != before.end() && at->second->name == row.name) {
          const std::int64_t was = at->second->rank;
          entry.movement = was == rank ? Movement::Same : was > rank ? Movement::Up : Movement::Down;
          entry.places = static_cast<int>(was > rank ? was - rank : rank - was);
        }
        const auto seen = lastSeen.find(row.slot);
        if (seen != lastSeen.end() && seen->second) entry.lastSeen = calendar_.momentOf(*seen->second);
        entries.push_back(std::move(entry));
      });
      shown.lists.push_back(std::move(entries));
    }
    return shown;
  };
  PeriodLists all =
      lists(kAllTime, false, [&](TopListKey list) -> const TopList& { return allTime.list(list); });
  all.gained = boardTotals_;
  view_.periods.push_back(std::move(all));
  for (const PeriodState& state : periods_) {
    PeriodLists shown = lists(periodKey(state.period), state.firstOfPeriod,
                              [&](TopListKey list) -> const TopList& { return state.tables.list(list); });
    shown.start = calendar_.momentOf(state.start);
    shown.since = calendar_.momentOf(state.baseline.time);
    shown.gained = state.gained;
    view_.periods.push_back(std::move(shown));
  }
  const std::int64_t firstRun = totals ? totals->firstRun : time_;
  view_.firstRun = calendar_.momentOf(firstRun);
  if (totals) view_.recordedSinceStart = totals->gained;
  fillCallsPerDay(runs, firstRun);
  view_.activeUsers = people_->activeUsers();
  view_.quiet = people_->quiet().topUsers(calendar_);
  view_.records = recordsOf(records_, recordsSet_);
}

void HistoryRun::fillCallsPerDay(const std::vector<StoredRun>& runs, std::int64_t firstRun) {
  const std::int64_t today = dayNumber(calendar_.dateOf(time_));
  const std::int64_t firstDay = today - (kChartDays - 1);
  const std::int64_t began = dayNumber(calendar_.dateOf(firstRun));
  std::vector<RunCalls> calls;
  calls.reserve(runs.size());
  for (const StoredRun& run : runs) calls.push_back({run.time, run.callsGained});
  const std::map<std::int64_t, DayCalls> days = callsByDay(calls, calendar_, firstDay);
  for (std::int64_t day = firstDay; day <= today; ++day) {
    const auto at = days.find(day);
    DailyCalls shown{dateOfDayNumber(day), std::nullopt, at != days.end() && at->second.estimated};
    if (day >= began) shown.calls = at != days.end() ? at->second.calls : 0;
    view_.callsPerDay.push_back(shown);
  }
}

}  // namespace mervo
