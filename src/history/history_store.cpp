#include "history/history_store.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "history/sqlite_database.h"

namespace mervo {

namespace {

constexpr const char* kSchema = R"(
CREATE TABLE run(
  id INTEGER PRIMARY KEY,
  time INTEGER NOT NULL,
  calls_gained INTEGER NOT NULL);
CREATE TABLE slot_state(
  slot INTEGER NOT NULL,
  run INTEGER NOT NULL,
  name BLOB NOT NULL,
  calls INTEGER NOT NULL,
  ul_files INTEGER NOT NULL,
  dl_files INTEGER NOT NULL,
  ul_kbytes INTEGER NOT NULL,
  dl_kbytes INTEGER NOT NULL,
  messages INTEGER NOT NULL,
  cps INTEGER NOT NULL,
  PRIMARY KEY(run, slot)) WITHOUT ROWID;
CREATE TABLE list_rank(
  period TEXT NOT NULL,
  list TEXT NOT NULL,
  rank INTEGER NOT NULL,
  run INTEGER NOT NULL,
  slot INTEGER NOT NULL,
  name BLOB NOT NULL,
  PRIMARY KEY(period, list, rank)) WITHOUT ROWID;
)";

// A statement's start and end cost SQLite about as much as a row, so the
// states go in this many to an INSERT.
constexpr int kStatesPerInsert = 64;
constexpr int kStateColumns = 3 + kFigureCount;  // slot, run, name, then the figures in Figure order

// INSERT of `rows` states; row r's values are parameters r * kStateColumns + 1 and on.
std::string insertStatesSql(int rows) {
  std::string sql =
      "INSERT INTO slot_state(slot, run, name, calls, ul_files, dl_files, ul_kbytes, dl_kbytes, messages, "
      "cps)"
      " VALUES";
  for (int row = 0; row < rows; ++row) {
    sql += row == 0 ? "(" : ",(";
    for (int column = 0; column < kStateColumns; ++column) {
      if (column > 0) sql += ',';
      sql += '?' + std::to_string(row * kStateColumns + column + 1);
    }
    sql += ')';
  }
  return sql;
}

constexpr const char* kSelectRunStates =
    "SELECT slot, run, name, calls, ul_files, dl_files, ul_kbytes, dl_kbytes, messages, cps"
    " FROM slot_state WHERE run = ?1 ORDER BY slot";

// Once this many recorded runs lie before the oldest one a period can still
// count from, their states are folded into that one: about once a week for
// nightly runs, so that the fold's rewrite is rare.
constexpr std::int64_t kRunsBeforeFolding = 7;

// How many stored states the walk reads ahead of the scan.
constexpr std::size_t kWalkBatchRows = 2048;

// How many of a first run's states the scan hands over at a time.
constexpr std::size_t kStreamBatchRows = 4096;

// How many rows pass between two looks (a multiple of kStatesPerInsert) at the signal flag while recording.
constexpr std::size_t kInterruptCheckRows = 4096;

HistoryFileFault faultOfOpening(const SqliteError& error) {
  switch (sqliteFault(error.code())) {
    case SqliteFault::NotADatabase:
    case SqliteFault::Corrupt:
      return HistoryFileFault::NotADatabase;
    case SqliteFault::ReadOnly:
      return HistoryFileFault::ReadOnly;
    default:
      return HistoryFileFault::Unreadable;
  }
}

}  // namespace

void ChangedStates::add(std::int64_t slot, const SlotState& state) {
  const std::size_t at = names_.size();
  if (at > UINT32_MAX - 255) throw std::length_error("too many changed states");
  const std::size_t size = std::min<std::size_t>(state.name.size(), UINT8_MAX);
  names_.append(state.name, 0, size);
  entries_.push_back({slot, state.figures, static_cast<std::uint32_t>(at), static_cast<std::uint8_t>(size)});
}

void ChangedStates::clear() {
  entries_.clear();
  names_.clear();
}

HistoryStore::HistoryStore(const std::string& path, SqliteWaiting waiting) {
  try {
    db_ = std::make_unique<SqliteDatabase>(path, std::move(waiting));
  } catch (const SqliteError& error) {
    throw HistoryFileRefused(faultOfOpening(error));
  }
  checkOrCreate();
}

HistoryStore::~HistoryStore() = default;

void HistoryStore::checkOrCreate() {
  if (db_->readOnly()) throw HistoryFileRefused(HistoryFileFault::ReadOnly);
  std::int64_t application = 0;
  std::int64_t objects = 0;
  try {
    application = db_->integer("PRAGMA application_id");
    objects = db_->integer("SELECT count(*) FROM sqlite_schema");
  } catch (const SqliteError& error) {
    if (sqliteFault(error.code()) == SqliteFault::Busy ||
        sqliteFault(error.code()) == SqliteFault::Interrupted) {
      throw;
    }
    throw HistoryFileRefused(faultOfOpening(error));
  }
  if (application != kHistoryApplicationId) {
    if (application != 0 || objects != 0) throw HistoryFileRefused(HistoryFileFault::AnotherProgram);
  } else if (db_->integer("PRAGMA user_version") > kHistorySchemaVersion) {
    throw HistoryFileRefused(HistoryFileFault::NewerSchema);
  }
  // A rollback journal works where WAL's shared memory does not (a network
  // share); FULL syncs the journal before the file changes, which costs a
  // few syncs once a night and keeps a power cut from spoiling the history.
  // A 16 MiB page cache holds a first run's new states without spilling
  // them to the file before the commit.
  db_->useRollbackJournal("FULL");
  db_->execute("PRAGMA cache_size=-16384");
  if (application == kHistoryApplicationId) return;
  SqliteTransaction creating(*db_);
  db_->execute(kSchema);
  db_->execute(("PRAGMA application_id=" + std::to_string(kHistoryApplicationId) +
                "; PRAGMA user_version=" + std::to_string(kHistorySchemaVersion))
                   .c_str());
  creating.commit();
}

std::vector<RecordedRun> HistoryStore::runs() {
  std::vector<RecordedRun> runs;
  SqliteStatement select(*db_, "SELECT id, time FROM run ORDER BY id");
  while (select.step()) runs.push_back({select.integer(0), select.integer(1)});
  return runs;
}

std::vector<StoredRank> HistoryStore::lastRanks() {
  std::vector<StoredRank> ranks;
  SqliteStatement select(*db_,
                         "SELECT period, list, rank, slot, name FROM list_rank ORDER BY period, list, rank");
  while (select.step()) {
    ranks.push_back({std::string(select.bytes(0)), std::string(select.bytes(1)), select.integer(2),
                     select.integer(3), std::string(select.bytes(4))});
  }
  return ranks;
}

std::vector<RunCalls> HistoryStore::runsSince(std::int64_t time) {
  std::vector<RunCalls> runs;
  SqliteStatement select(*db_, "SELECT time, calls_gained FROM run WHERE time >= ?1 ORDER BY id");
  select.bind(1, time);
  while (select.step()) runs.push_back({select.integer(0), select.integer(1)});
  return runs;
}

// The states lie run by run, each run's in slot order, so that a night's
// changes are appended in one place rather than spread over the whole file.
// The walk merges the runs: one cursor per run, the lowest (slot, run) first.
void HistoryStore::startStates() {
  finishStates();
  for (const RecordedRun& run : runs()) {
    auto cursor = std::make_unique<SqliteStatement>(*db_, kSelectRunStates);
    cursor->bind(1, run.id);
    if (cursor->step()) {
      heads_.push_back({cursor->integer(0), run.id, cursors_.size()});
      cursors_.push_back(std::move(cursor));
    }
  }
  std::make_heap(heads_.begin(), heads_.end(), std::greater<>());
  if (heads_.empty()) return;
  batch_.resize(kWalkBatchRows);
  ahead_.resize(kWalkBatchRows);
  reader_ = std::make_unique<BackgroundTask>();
  readAhead();
}

void HistoryStore::readAhead() {
  readingAhead_ = true;
  reader_->start([this] {
    aheadSize_ = 0;
    while (aheadSize_ < ahead_.size() && readState(ahead_[aheadSize_])) ++aheadSize_;
  });
}

bool HistoryStore::nextState(StoredState& row) {
  if (batchAt_ == batchSize_) {
    if (!readingAhead_) return false;
    readingAhead_ = false;
    reader_->wait();
    std::swap(batch_, ahead_);
    batchSize_ = aheadSize_;
    batchAt_ = 0;
    if (batchSize_ == batch_.size()) readAhead();
    if (batchSize_ == 0) return false;
  }
  // Swapped, not copied: both keep their names' room for the next rows.
  std::swap(row, batch_[batchAt_++]);
  return true;
}

bool HistoryStore::readState(StoredState& row) {
  if (heads_.empty()) return false;
  std::pop_heap(heads_.begin(), heads_.end(), std::greater<>());
  const CursorHead head = heads_.back();
  heads_.pop_back();
  SqliteStatement& cursor = *cursors_[head.cursor];
  row.slot = head.slot;
  row.run = head.run;
  row.state.name.assign(cursor.bytes(2));
  for (int i = 0; i < kFigureCount; ++i)
    row.state.figures[i] = static_cast<std::int32_t>(cursor.integer(3 + i));
  if (cursor.step()) {
    heads_.push_back({cursor.integer(0), head.run, head.cursor});
    std::push_heap(heads_.begin(), heads_.end(), std::greater<>());
  }
  return true;
}

void HistoryStore::finishStates() {
  // Waits for the batch in hand; a failure there concerns rows no one asked for.
  reader_.reset();
  readingAhead_ = false;
  batchSize_ = batchAt_ = aheadSize_ = 0;
  heads_.clear();
  cursors_.clear();
}

std::int64_t HistoryStore::insertRun(std::int64_t time, std::int64_t callsGained) {
  SqliteStatement insert(*db_, "INSERT INTO run(time, calls_gained) VALUES(?1, ?2)");
  insert.bind(1, time).bind(2, callsGained).run();
  return db_->integer("SELECT last_insert_rowid()");
}

bool HistoryStore::insertStates(const ChangedStates& states, std::int64_t run,
                                const std::function<bool()>& interrupted) {
  const std::size_t total = states.size();
  const std::size_t full = total - total % kStatesPerInsert;
  std::optional<SqliteStatement> insert;
  if (full > 0) insert.emplace(*db_, insertStatesSql(kStatesPerInsert).c_str());
  for (std::size_t first = 0; first < total; first += kStatesPerInsert) {
    if (first > 0 && first % kInterruptCheckRows == 0 && interrupted && interrupted()) return false;
    if (first == full) insert.emplace(*db_, insertStatesSql(static_cast<int>(total - full)).c_str());
    const std::size_t rows = std::min<std::size_t>(kStatesPerInsert, total - first);
    for (std::size_t row = 0; row < rows; ++row) {
      const std::size_t state = first + row;
      const int at = static_cast<int>(row) * kStateColumns;
      insert->bind(at + 1, states.slot(state)).bind(at + 2, run).bind(at + 3, states.name(state));
      const Figures& figures = states.figures(state);
      for (int i = 0; i < kFigureCount; ++i) insert->bind(at + 4 + i, std::int64_t{figures[i]});
    }
    insert->run();
  }
  return true;
}

void HistoryStore::startStreaming(std::int64_t time) {
  stopStreaming();
  finishStates();
  try {
    streaming_.emplace(*db_);
    // Its calls are known once the scan is over; record() sets them.
    streamedRun_ = insertRun(time, 0);
  } catch (const SqliteError&) {
    streamFailure_ = std::current_exception();
    streaming_.reset();
  }
  reader_ = std::make_unique<BackgroundTask>();
}

void HistoryStore::streamState(std::int64_t slot, const SlotState& state) {
  if (streamFailure_) return;
  streamFilling_.add(slot, state);
  if (streamFilling_.size() >= kStreamBatchRows) writeStreamed();
}

// Hands the filled batch to the thread once it has written the one before.
// A failure stays with the thread until record() asks.
void HistoryStore::writeStreamed() {
  if (writingStream_) {
    try {
      reader_->wait();
    } catch (const SqliteError&) {
      streamFailure_ = std::current_exception();
      streamFilling_.clear();  // nothing more goes in; record() tells why
      return;
    }
  }
  std::swap(streamFilling_, streamWriting_);
  streamFilling_.clear();
  writingStream_ = true;
  reader_->start([this] { insertStates(streamWriting_, streamedRun_, {}); });
}

void HistoryStore::stopStreaming() {
  reader_.reset();
  writingStream_ = false;
  streamFilling_.clear();
  streamWriting_.clear();
  streaming_.reset();  // rolls back what was streamed
  streamFailure_ = nullptr;
}

std::optional<std::int64_t> HistoryStore::record(const RunRecord& run,
                                                 const std::function<bool()>& interrupted) {
  std::int64_t id = 0;
  std::optional<SqliteTransaction> own;
  if (streamFailure_) std::rethrow_exception(streamFailure_);
  if (streaming_) {
    if (writingStream_) reader_->wait();
    reader_.reset();
    writingStream_ = false;
    id = streamedRun_;
    SqliteStatement calls(*db_, "UPDATE run SET time = ?1, calls_gained = ?2 WHERE id = ?3");
    calls.bind(1, run.time).bind(2, run.callsGained).bind(3, id).run();
    if (!insertStates(streamFilling_, id, interrupted)) {
      stopStreaming();
      return std::nullopt;
    }
    streamFilling_.clear();
  } else {
    finishStates();
    own.emplace(*db_);
    id = insertRun(run.time, run.callsGained);
  }
  SqliteTransaction& transaction = streaming_ ? *streaming_ : *own;
  if (!insertStates(run.changed, id, interrupted)) {
    stopStreaming();
    return std::nullopt;
  }

  db_->execute("DELETE FROM list_rank");
  SqliteStatement insertRank(
      *db_, "INSERT INTO list_rank(period, list, rank, run, slot, name) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  for (const StoredRank& rank : run.ranks) {
    insertRank.bind(1, rank.period).bind(2, rank.list).bind(3, rank.rank).bind(4, id).bind(5, rank.slot);
    insertRank.bind(6, rank.name).run();
  }

  foldOldRuns(run.keepFrom, id, run.foldAlways);
  if (interrupted()) {
    stopStreaming();
    return std::nullopt;
  }
  transaction.commit();
  streaming_.reset();
  return id;
}

void HistoryStore::foldOldRuns(std::int64_t keepFrom, std::int64_t newRun, bool always) {
  SqliteStatement cut(*db_, "SELECT max(id) FROM run WHERE time <= ?1 AND id < ?2");
  cut.bind(1, keepFrom).bind(2, newRun);
  const std::int64_t keepRun = cut.step() ? cut.integer(0) : 0;
  cut.reset();
  if (keepRun == 0) return;
  SqliteStatement older(*db_, "SELECT count(*) FROM run WHERE id < ?1");
  older.bind(1, keepRun);
  const std::int64_t before = older.step() ? older.integer(0) : 0;
  older.reset();
  if (before == 0 || (!always && before < kRunsBeforeFolding)) return;
  // Each slot's latest state before the oldest run kept becomes its state
  // at that run, unless it changed at that run; the runs before it go.
  SqliteStatement fold(
      *db_,
      "INSERT INTO slot_state(run, slot, name, calls, ul_files, dl_files, ul_kbytes,"
      " dl_kbytes, messages, cps)"
      " SELECT ?1, slot, name, calls, ul_files, dl_files, ul_kbytes, dl_kbytes, messages, cps"
      " FROM (SELECT slot, max(run), name, calls, ul_files, dl_files, ul_kbytes,"
      " dl_kbytes, messages, cps FROM slot_state WHERE run < ?1 GROUP BY slot) AS old"
      " WHERE NOT EXISTS (SELECT 1 FROM slot_state kept WHERE kept.run = ?1 AND kept.slot = old.slot)");
  fold.bind(1, keepRun).run();
  SqliteStatement dropStates(*db_, "DELETE FROM slot_state WHERE run < ?1");
  dropStates.bind(1, keepRun).run();
  SqliteStatement dropRuns(*db_, "DELETE FROM run WHERE id < ?1");
  dropRuns.bind(1, keepRun).run();
}

}  // namespace mervo
