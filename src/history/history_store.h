#pragma once
// The board's history in its SQLite file (the tables: history_schema.h):
// the recorded runs, each slot's latest state, the older states a period
// or keep_days still reaches, the ranks the last run wrote and the board's
// running totals.
//
// The file marks itself as MERVO's (application_id) and gives its schema
// (user_version). Rollback journal, never WAL: the history may lie on a
// network file system.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/local_calendar.h"
#include "files/background_task.h"
#include "history/board_history_view.h"
#include "history/history_schema.h"
#include "history/people_store.h"
#include "history/period_rules.h"
#include "history/sqlite_database.h"

namespace mervo {

inline constexpr std::int64_t kHistoryApplicationId = 0x4D52564F;  // "MRVO"

// Why a file cannot be the history; the store throws it before it writes.
enum class HistoryFileFault { NotADatabase, AnotherProgram, NewerSchema, ReadOnly, Unreadable };

class HistoryFileRefused : public std::exception {
 public:
  explicit HistoryFileRefused(HistoryFileFault fault) : fault_(fault) {}
  HistoryFileFault fault() const { return fault_; }
  const char* what() const noexcept override { return "not a usable history file"; }

 private:
  HistoryFileFault fault_;
};

// A slot's latest state: the run that set it, and the time of the run at
// which its calls last rose (none since the history began).
struct StoredState {
  std::int64_t slot = 0;
  std::int64_t run = 0;
  SlotState state;
  std::optional<std::int64_t> lastSeen;
};

// The states a run adds, slot by slot: held from the scan until the lists
// are committed, for every user on a history's first run, so kept tight
// (a name's bytes in one string, not a string each).
class ChangedStates {
 public:
  ChangedStates() = default;
  // For tests: the states of `rows` (their runs are not used).
  ChangedStates(std::initializer_list<StoredState> rows) : ChangedStates(std::vector<StoredState>(rows)) {}
  explicit ChangedStates(const std::vector<StoredState>& rows) {
    for (const StoredState& row : rows) add(row.slot, row.state, row.run, row.lastSeen);
  }
  // `run`: for a replaced state, the run it held from; `lastSeen` as in StoredState.
  void add(std::int64_t slot, const SlotState& state, std::int64_t run = 0,
           std::optional<std::int64_t> lastSeen = std::nullopt);
  void clear();
  // The entry of `slot`, where the entries are in slot order.
  std::optional<std::size_t> find(std::int64_t slot) const;
  void stateOf(std::size_t i, StoredState& row) const;
  std::size_t size() const { return entries_.size(); }
  std::int64_t slot(std::size_t i) const { return entries_[i].slot; }
  const Figures& figures(std::size_t i) const { return entries_[i].figures; }
  std::int64_t run(std::size_t i) const { return entries_[i].run; }
  std::optional<std::int64_t> lastSeen(std::size_t i) const {
    return entries_[i].seen ? std::optional<std::int64_t>(entries_[i].lastSeen) : std::nullopt;
  }
  std::string_view name(std::size_t i) const {
    return std::string_view(names_).substr(entries_[i].nameAt, entries_[i].nameSize);
  }

 private:
  struct Entry {
    std::int64_t slot;
    std::int64_t run;
    std::int64_t lastSeen;
    Figures figures;
    std::uint32_t nameAt;
    std::uint8_t nameSize;  // a record's name field holds at most 37 bytes
    bool seen;
  };
  std::vector<Entry> entries_;
  std::string names_;
};

// One entry a list run wrote.
struct StoredRank {
  std::string period;  // "all", "day", ...
  std::string list;    // "topcall", ...
  std::int64_t rank = 0;
  std::int64_t slot = 0;
  std::string name;
};

struct RunCalls {
  std::int64_t time = 0;
  std::int64_t callsGained = 0;
};

// A recorded run as the history keeps it.
struct StoredRun {
  std::int64_t id = 0;
  std::int64_t time = 0;
  std::int64_t callsGained = 0;
  std::string zone;  // the board's time zone then; "" for the system's
};

// The board's figures gained since the history began (calls, files and
// kilobytes up and down; the other entries stay 0), and when it began.
struct HistoryTotals {
  std::int64_t firstRun = 0;
  FigureTotals gained{};
  // The file the last run's first period list was, by device and inode: a
  // list of another run's is from one the history does not know.
  std::int64_t listsDevice = 0;
  std::int64_t listsInode = 0;
};

// Older states: slot `slot` held `state` from run `fromRun` until run
// `toRun` changed it. Held for the scan, so kept tight.
class PastStates {
 public:
  void add(std::int64_t slot, std::int64_t fromRun, std::int64_t toRun, const SlotState& state);
  // In slot order, then by toRun.
  void sort();
  std::size_t size() const { return entries_.size(); }
  std::int64_t slot(std::size_t i) const { return entries_[i].slot; }
  // Whether the state is the one the slot held at run `run`.
  bool heldAt(std::size_t i, std::int64_t run) const {
    return entries_[i].fromRun <= run && run < entries_[i].toRun;
  }
  std::string_view name(std::size_t i) const {
    return std::string_view(names_).substr(entries_[i].nameAt, entries_[i].nameSize);
  }
  void stateOf(std::size_t i, SlotState& state) const;

 private:
  // A year of older states of a large board's users: 48 bytes each, as no
  // slot or run number comes near 2^31.
  struct Entry {
    std::int32_t slot;
    std::int32_t fromRun;
    std::int32_t toRun;
    Figures figures;
    std::uint32_t nameAt;
    std::uint8_t nameSize;
  };
  std::vector<Entry> entries_;
  std::string names_;
};

// Slots whose latest name changed in a run (a new user, a slot taken
// over, a record that moved), each with the name it had (empty: none).
class Renames {
 public:
  void add(std::int64_t slot, std::string_view oldName, std::string_view newName);
  std::size_t size() const { return entries_.size(); }
  std::int64_t slot(std::size_t i) const { return entries_[i].slot; }
  std::string_view oldName(std::size_t i) const { return text(entries_[i].oldAt, entries_[i].oldSize); }
  std::string_view newName(std::size_t i) const { return text(entries_[i].newAt, entries_[i].newSize); }

 private:
  std::string_view text(std::uint32_t at, std::uint8_t size) const {
    return std::string_view(names_).substr(at, size);
  }
  struct Entry {
    std::int64_t slot;
    std::uint32_t oldAt, newAt;
    std::uint8_t oldSize, newSize;
  };
  std::vector<Entry> entries_;
  std::string names_;
};

// What one run adds.
struct RunRecord {
  std::int64_t time = 0;
  std::int64_t callsGained = 0;
  std::string zone;
  ChangedStates changed;   // the slots' new latest states, in slot order
  ChangedStates replaced;  // the latest states they replace, each with the run it held from
  Renames renames;
  std::int64_t slotCount = 0;  // the records users.tor holds
  std::vector<StoredRank> ranks;
  FigureTotals gained{};         // what the board gained since the last run
  std::int64_t listsDevice = 0;  // as in HistoryTotals
  std::int64_t listsInode = 0;
  // Runs from this one on were dated after the run being made (a clock
  // that was ahead): they are folded into it; 0 for none.
  std::int64_t foldFrom = 0;
  // No period or keep_days counts from a run before this one any more:
  // the older states no run from it on held go.
  std::int64_t keepFrom = 0;
  // Nor the calls chart: the runs before this one go (0: the same as keepFrom).
  std::int64_t keepRunsFrom = 0;
  PeopleRecord people;
};

class HistoryStore {
 public:
  // Opens the history at `path`, creating it when there is none; a file
  // that is not a MERVO history of this schema or newer, or that cannot be
  // written, is HistoryFileRefused and is left as it was. A wait for another
  // holder of the file goes as `waiting` says.
  HistoryStore(const std::string& path, SqliteWaiting waiting);
  HistoryStore(const std::string& path, std::function<bool()> interrupted)
      : HistoryStore(path, SqliteWaiting{.interrupted = std::move(interrupted)}) {}
  ~HistoryStore();

  // The connection, for tests that ask SQLite how it is set.
  SqliteDatabase& connection() { return *db_; }

  // Every recorded run, oldest first.
  std::vector<StoredRun> runs();
  // The ranks the last recorded run wrote.
  std::vector<StoredRank> lastRanks();
  // Runs recorded at or after `time`, oldest first.
  std::vector<RunCalls> runsSince(std::int64_t time);
  // None before the first run is recorded.
  std::optional<HistoryTotals> totals();
  // The board's records and running totals, and the calls of the last
  // run's day by user.
  RecordBook records() { return readRecordBook(*db_); }
  DayCallers dayCallers() { return readDayCallers(*db_); }

  // Walks slot_latest in slot order. Only one walk at a time, finished
  // before record(); while it goes, the store takes no other call but
  // latestNamed(), since the rows ahead are read on a thread of their own.
  void startStates();
  // The next row; false at the end.
  bool nextState(StoredState& row);
  void finishStates();
  // The older states held at any of `runs` (the periods' baselines), in
  // slot order: for each run since the oldest of them, one range of the
  // states it ended. Ends a walk of the states.
  PastStates pastStates(const std::vector<std::int64_t>& runs);
  // The latest states of the slots whose latest name is `name`.
  std::vector<StoredState> latestNamed(std::string_view name);
  // When the calls of each of `slots` last rose; none since the history began.
  std::map<std::int64_t, std::optional<std::int64_t>> lastSeenOf(const std::vector<std::int64_t>& slots);

  // Adds the run in one transaction; `interrupted` is asked between rows,
  // and a true answer rolls everything back. Returns the new run's id, or
  // nothing when interrupted.
  std::optional<std::int64_t> record(const RunRecord& run, const std::function<bool()>& interrupted);

  // A history's first run holds every user's state, too many to keep until
  // the lists are committed: they go into the file as the scan reads them,
  // on a thread of their own, inside the transaction record() commits (its
  // run's `changed` then adds to them). Anything else that ends the store,
  // or starting again, rolls them back. The run's time and calls are those
  // record() is given. A failure to write them is told by record(), once
  // the lists are committed, as any other failure to record. Not with a
  // walk of the states; the store takes no other call meanwhile.
  void startStreaming(std::int64_t time);
  void streamState(std::int64_t slot, const SlotState& state, std::optional<std::int64_t> lastSeen);
  // A later run, once its scan is over: what it adds goes into the file,
  // and the pages are written out and synced, on a thread of its own and
  // inside a transaction, while the lists are written and committed.
  // record() then takes the run's ranks and its lists' file from the run
  // it is given, and commits; a failure on the way is told by it, once the
  // lists are committed, as any other failure to record. Anything else
  // that ends the store, or cancelRecording(), rolls it back. Not with a
  // walk of the states; the store takes no other call meanwhile.
  void startRecording(RunRecord run, std::function<bool()> interrupted);
  void cancelRecording();

  // The scan has handed over its last state: the rest of them, their
  // names' index and every page written so far go into the file, synced,
  // on the thread while the lists are written and committed, so that
  // record() has little left to write.
  void endStreaming();

 private:
  void checkOrCreate();
  std::unique_ptr<SqliteDatabase> db_;
  // The first run's INSERT of a full row of states, prepared once for all
  // its batches.
  std::optional<SqliteStatement> appendLatest_;

  bool readState(StoredState& row);
  void readAhead();
  std::int64_t insertRun(std::int64_t time, std::int64_t callsGained, std::string_view zone);
  // `appending`: the streamed states of a first run, each a slot after
  // those in slot_latest.
  bool insertLatest(const ChangedStates& states, std::int64_t run, const std::function<bool()>& interrupted,
                    bool appending = false);
  bool insertChanges(const ChangedStates& states, std::int64_t run, std::int64_t foldFirst,
                     std::int64_t foldLast, const std::function<bool()>& interrupted);
  void loadChanges();
  // Into `into`, in slot order: the newest of slot_change's rows of each
  // slot from `firstSlot` to `lastSlot`, among those of runs up to `lastRun`.
  void newestChanges(std::int64_t firstSlot, std::int64_t lastSlot, std::int64_t lastRun,
                     ChangedStates& into);
  StoredState* peekLatest();
  void settleSlice(const RunRecord& run, std::int64_t id, std::int64_t first, std::int64_t last);
  void rename(const Renames& renames);
  bool insertReplaced(const ChangedStates& states, std::int64_t run,
                      const std::function<bool()>& interrupted);
  void foldRunsAhead(std::int64_t from, std::int64_t run, std::int64_t time);
  void addTotals(const RunRecord& run);
  void dropOldRuns(std::int64_t keepFrom, std::int64_t keepRunsFrom);
  bool writeRun(const RunRecord& run, std::int64_t id, const std::function<bool()>& interrupted);
  void writeRanks(const RunRecord& run, std::int64_t id);
  std::optional<std::int64_t> finishRecording(const RunRecord& run, const std::function<bool()>& interrupted);
  void stopRecording();
  void writeStreamed(bool last = false);
  void indexNames(const ChangedStates& states);
  static void addNameKeys(const ChangedStates& states, std::vector<std::uint64_t>& keys);
  void stopStreaming();
  std::unique_ptr<SqliteStatement> cursor_;
  // slot_change's latest row of each slot, in slot order, from the start
  // of the walk until the run is recorded; the walk merges them in.
  ChangedStates changes_;
  std::size_t changeAt_ = 0;
  // Reading a row costs SQLite more than the scan spends on a record, so
  // the walk reads the next batch of rows while the scan takes this one.
  std::vector<StoredState> batch_;
  std::size_t batchSize_ = 0;
  std::size_t batchAt_ = 0;
  std::vector<StoredState> ahead_;
  std::size_t aheadSize_ = 0;
  bool readingAhead_ = false;
  bool walkDone_ = false;
  // The first run's states on their way into the file: one batch filling,
  // one being written.
  std::optional<SqliteTransaction> streaming_;
  std::int64_t streamedRun_ = 0;
  ChangedStates streamFilling_;
  ChangedStates streamWriting_;
  bool writingStream_ = false;
  // The name index's keys of the states written so far (see nameKey).
  std::vector<std::uint64_t> streamedNames_;
  // The last batch is in hand or written, and with it the name index.
  bool streamEnded_ = false;
  std::exception_ptr streamFailure_;  // told by record()
  // A later run being written on the thread, from startRecording() until
  // record() commits it.
  std::optional<RunRecord> recorded_;
  std::optional<SqliteTransaction> recording_;
  std::int64_t recordingId_ = 0;
  bool recordingInterrupted_ = false;
  // The thread's work is to be thrown away: it writes no more rows.
  std::atomic<bool> givingUp_ = false;
  // Last, so that it stops before the cursors it reads from and the
  // transaction it writes in go.
  std::unique_ptr<BackgroundTask> reader_;
};

}  // namespace mervo
