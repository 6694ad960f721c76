#pragma once
// The board's history in its SQLite file: the recorded runs, every slot's
// state as of the runs that changed it, and the ranks the last run wrote.
//
//   run(id, time, calls_gained)        one row per successful list run
//   slot_state(run, slot, name, calls, ul_files, dl_files, ul_kbytes,
//              dl_kbytes, messages, cps)
//                                      a slot's state from run `run` on,
//                                      until a later row of the slot; in
//                                      (run, slot) order, so that a night's
//                                      changes are appended in one place
//   list_rank(period, list, rank, run, slot, name)
//                                      the entries the last run wrote
//
// The file marks itself as MERVO's (application_id) and gives its schema
// (user_version). Rollback journal, never WAL: the history may lie on a
// network file system.

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/background_task.h"
#include "history/period_rules.h"
#include "history/sqlite_database.h"

namespace mervo {

inline constexpr std::int64_t kHistoryApplicationId = 0x4D52564F;  // "MRVO"
inline constexpr std::int64_t kHistorySchemaVersion = 1;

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

// One row of slot_state.
struct StoredState {
  std::int64_t slot = 0;
  std::int64_t run = 0;
  SlotState state;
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
    for (const StoredState& row : rows) add(row.slot, row.state);
  }
  void add(std::int64_t slot, const SlotState& state);
  void clear();
  std::size_t size() const { return entries_.size(); }
  std::int64_t slot(std::size_t i) const { return entries_[i].slot; }
  const Figures& figures(std::size_t i) const { return entries_[i].figures; }
  std::string_view name(std::size_t i) const {
    return std::string_view(names_).substr(entries_[i].nameAt, entries_[i].nameSize);
  }

 private:
  struct Entry {
    std::int64_t slot;
    Figures figures;
    std::uint32_t nameAt;
    std::uint8_t nameSize;  // a record's name field holds at most 37 bytes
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

// What one run adds.
struct RunRecord {
  std::int64_t time = 0;
  std::int64_t callsGained = 0;
  ChangedStates changed;  // in slot order
  std::vector<StoredRank> ranks;
  // States no period can reach again go: those older than the latest run
  // at or before this time, where a later state of the slot stands for them.
  std::int64_t keepFrom = 0;
  // They are folded into that run's once several runs lie before it, or at
  // once with `foldAlways`.
  bool foldAlways = false;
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
  std::vector<RecordedRun> runs();
  // The ranks the last recorded run wrote.
  std::vector<StoredRank> lastRanks();
  // Runs recorded at or after `time`, oldest first.
  std::vector<RunCalls> runsSince(std::int64_t time);

  // Walks slot_state ordered by slot, then run. Only one walk at a time,
  // finished before record(); while it goes, the store takes no other call,
  // since the rows ahead are read on a thread of their own.
  void startStates();
  // The next row; false at the end.
  bool nextState(StoredState& row);
  void finishStates();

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
  void streamState(std::int64_t slot, const SlotState& state);

 private:
  void checkOrCreate();
  std::unique_ptr<SqliteDatabase> db_;
  void foldOldRuns(std::int64_t keepFrom, std::int64_t newRun, bool always);

  // The walk: one cursor per run, and each cursor's next (slot, run).
  struct CursorHead {
    std::int64_t slot;
    std::int64_t run;
    std::size_t cursor;
    friend auto operator<=>(const CursorHead&, const CursorHead&) = default;
  };
  bool readState(StoredState& row);
  void readAhead();
  std::int64_t insertRun(std::int64_t time, std::int64_t callsGained);
  bool insertStates(const ChangedStates& states, std::int64_t run, const std::function<bool()>& interrupted);
  void writeStreamed();
  void stopStreaming();
  std::vector<std::unique_ptr<SqliteStatement>> cursors_;
  std::vector<CursorHead> heads_;
  // Reading a row costs SQLite more than the scan spends on a record, so
  // the walk reads the next batch of rows while the scan takes this one.
  std::vector<StoredState> batch_;
  std::size_t batchSize_ = 0;
  std::size_t batchAt_ = 0;
  std::vector<StoredState> ahead_;
  std::size_t aheadSize_ = 0;
  bool readingAhead_ = false;
  // The first run's states on their way into the file: one batch filling,
  // one being written.
  std::optional<SqliteTransaction> streaming_;
  std::int64_t streamedRun_ = 0;
  ChangedStates streamFilling_;
  ChangedStates streamWriting_;
  bool writingStream_ = false;
  std::exception_ptr streamFailure_;  // told by record()
  // Last, so that it stops before the cursors it reads from and the
  // transaction it writes in go.
  std::unique_ptr<BackgroundTask> reader_;
};

}  // namespace mervo
