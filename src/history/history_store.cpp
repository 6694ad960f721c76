#include "history/history_store.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "history/sqlite_database.h"

namespace mervo {

namespace {

// A statement's start and end cost SQLite about as much as a row, so the
// states go in this many to an INSERT.
constexpr int kStatesPerInsert = 64;
constexpr const char* kFigureColumns = "calls, ul_files, dl_files, ul_kbytes, dl_kbytes, messages, cps";

// INSERT of `rows` rows of `columns` values each into `head` ("INSERT
// INTO t(a, b)"); row r's values are parameters r * columns + 1 and on.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): columns, then rows, as the statement's text reads.
std::string insertSql(const std::string& head, int columns, int rows) {
  std::string sql = head + " VALUES";
  for (int row = 0; row < rows; ++row) {
    sql += row == 0 ? "(" : ",(";
    for (int column = 0; column < columns; ++column) {
      // Numbered in order: a bare ? costs the parser no look for its number.
      sql += column > 0 ? ",?" : "?";
    }
    sql += ')';
  }
  return sql;
}

// slot, run, name, the packed figures, last_seen.
constexpr int kLatestColumns = 5;
constexpr const char* kLatestColumnNames = "slot, run, name, figures, last_seen";
const std::string kInsertLatest =
    std::string("INSERT OR REPLACE INTO slot_latest(") + kLatestColumnNames + ")";
// Into a slot_latest that holds none of the slots: each row goes after the last.
const std::string kAppendLatest = std::string("INSERT INTO slot_latest(") + kLatestColumnNames + ")";
// to_run, slot, from_run, name, the figures.
constexpr int kReplacedColumns = 4 + kFigureCount;
const std::string kInsertReplaced =
    std::string("INSERT INTO slot_state(to_run, slot, from_run, name, ") + kFigureColumns + ")";

const std::string kSelectLatest = std::string("SELECT ") + kLatestColumnNames + " FROM slot_latest";

// How many stored states the walk reads ahead of the scan.
constexpr std::size_t kWalkBatchRows = 2048;

// How many of a first run's states the scan hands over at a time.
constexpr std::size_t kStreamBatchRows = 4096;

// How many rows pass between two looks (a multiple of kStatesPerInsert) at the signal flag while recording.
constexpr std::size_t kInterruptCheckRows = 4096;

// Where a figure stands among kFigureColumns.
int columnOf(Figure figure) {
  return static_cast<int>(indexOf(figure));
}

// Reads a slot_latest row of kSelectLatest's columns.
void readLatest(const SqliteStatement& select, StoredState& row) {
  row.slot = select.integer(0);
  row.run = select.integer(1);
  row.state.name.assign(select.bytes(2));
  unpackFigures(select.bytes(3), row.state.figures);
  row.lastSeen = select.isNull(4) ? std::nullopt : std::optional<std::int64_t>(select.integer(4));
}

// The packed figures of the rows one INSERT binds, by the row's first
// parameter: the bytes stay in place until it has run.
class PackedRows {
 public:
  std::string_view pack(int at, const Figures& figures) {
    std::string& bytes = rows_[static_cast<std::size_t>(at - 1) / kLatestColumns % rows_.size()];
    packFigures(figures, bytes);
    return bytes;
  }

 private:
  std::array<std::string, kStatesPerInsert> rows_;
};

// The figures the board's running totals keep, by column.
constexpr std::pair<Figure, const char*> kTotalColumns[] = {{Figure::calls, "calls"},
                                                            {Figure::ulFiles, "ul_files"},
                                                            {Figure::dlFiles, "dl_files"},
                                                            {Figure::ulKBytes, "ul_kbytes"},
                                                            {Figure::dlKBytes, "dl_kbytes"}};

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

void ChangedStates::add(std::int64_t slot, const SlotState& state, std::int64_t run,
                        std::optional<std::int64_t> lastSeen) {
  const std::size_t at = names_.size();
  if (at > UINT32_MAX - 255) throw std::length_error("too many changed states");
  const std::size_t size = std::min<std::size_t>(state.name.size(), UINT8_MAX);
  names_.append(state.name, 0, size);
  entries_.push_back({slot, run, lastSeen.value_or(0), state.figures, static_cast<std::uint32_t>(at),
                      static_cast<std::uint8_t>(size), lastSeen.has_value()});
}

std::optional<std::size_t> ChangedStates::find(std::int64_t slot) const {
  const auto at =
      std::lower_bound(entries_.begin(), entries_.end(), slot,
                       [](const Entry& entry, std::int64_t wanted) { return entry.slot < wanted; });
  if (at == entries_.end() || at->slot != slot) return std::nullopt;
  return static_cast<std::size_t>(at - entries_.begin());
}

void ChangedStates::stateOf(std::size_t i, StoredState& row) const {
  row.slot = entries_[i].slot;
  row.run = entries_[i].run;
  row.state.name.assign(name(i));
  row.state.figures = entries_[i].figures;
  row.lastSeen = lastSeen(i);
}

void Renames::add(std::int64_t slot, std::string_view oldName, std::string_view newName) {
  const std::size_t at = names_.size();
  if (at > UINT32_MAX - 512) throw std::length_error("too many renamed slots");
  const std::size_t oldSize = std::min<std::size_t>(oldName.size(), UINT8_MAX);
  const std::size_t newSize = std::min<std::size_t>(newName.size(), UINT8_MAX);
  names_.append(oldName.substr(0, oldSize));
  names_.append(newName.substr(0, newSize));
  entries_.push_back({slot, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(at + oldSize),
                      static_cast<std::uint8_t>(oldSize), static_cast<std::uint8_t>(newSize)});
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

// What the thread still has in hand is thrown away with the store (the
// lists failed): it neither waits for another holder of the file nor
// writes on, so that the failure is told now.
HistoryStore::~HistoryStore() {
  givingUp_.store(true);
  db_->giveUpWaits(true);
}

void PastStates::add(std::int64_t slot, std::int64_t fromRun, std::int64_t toRun, const SlotState& state) {
  const std::size_t at = names_.size();
  if (at > UINT32_MAX - 255) throw std::length_error("too many older states");
  const std::size_t size = std::min<std::size_t>(state.name.size(), UINT8_MAX);
  const auto fits = [](std::int64_t number) { return number >= 0 && number <= INT32_MAX; };
  if (!fits(slot) || !fits(fromRun) || !fits(toRun))
    throw std::length_error("an older state beyond the slots or runs kept");
  names_.append(state.name, 0, size);
  entries_.push_back({static_cast<std::int32_t>(slot), static_cast<std::int32_t>(fromRun),
                      static_cast<std::int32_t>(toRun), state.figures, static_cast<std::uint32_t>(at),
                      static_cast<std::uint8_t>(size)});
}

void PastStates::sort() {
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.slot, a.toRun) < std::tie(b.slot, b.toRun);
  });
}

void PastStates::stateOf(std::size_t i, SlotState& state) const {
  state.name.assign(name(i));
  state.figures = entries_[i].figures;
}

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
  // A 4 MiB page cache: a first run's new pages lie beyond the old file's
  // end and go out before the commit without being journaled, and a night
  // reads its states once in order; more would only add to the memory.
  db_->useRollbackJournal("FULL");
  db_->execute("PRAGMA cache_size=-4096");
  if (application == kHistoryApplicationId) {
    const std::int64_t version = db_->integer("PRAGMA user_version");
    if (version == kHistorySchemaVersion && historySchemaComplete(*db_)) {
      checkHistoryTables(*db_);
      return;
    }
    SqliteTransaction upgrading(*db_);
    if (version == kHistorySchemaVersion)
      completeHistorySchema(*db_);
    else
      upgradeHistorySchema(*db_, version);
    upgrading.commit();
    return;
  }
  SqliteTransaction creating(*db_);
  createHistorySchema(*db_);
  db_->execute(("PRAGMA application_id=" + std::to_string(kHistoryApplicationId)).c_str());
  creating.commit();
}

std::vector<StoredRun> HistoryStore::runs() {
  std::vector<StoredRun> runs;
  SqliteStatement select(*db_, "SELECT id, time, calls_gained, zone FROM run ORDER BY id");
  while (select.step()) {
    runs.push_back({select.integer(0), select.integer(1), select.integer(2), std::string(select.bytes(3))});
  }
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

std::optional<HistoryTotals> HistoryStore::totals() {
  SqliteStatement select(*db_,
                         "SELECT first_run, calls, ul_files, dl_files, ul_kbytes, dl_kbytes, lists_device, "
                         "lists_inode FROM board_total");
  if (!select.step()) return std::nullopt;
  HistoryTotals totals;
  totals.firstRun = select.integer(0);
  for (std::size_t i = 0; i < std::size(kTotalColumns); ++i)
    totals.gained[kTotalColumns[i].first] = select.integer(static_cast<int>(i) + 1);
  totals.listsDevice = select.integer(6);
  totals.listsInode = select.integer(7);
  return totals;
}

// The latest states lie in slot order, slot_latest's under one cursor and
// the newer ones of slot_change in memory: the walk merges the two.
void HistoryStore::startStates() {
  finishStates();
  loadChanges();
  cursor_ = std::make_unique<SqliteStatement>(*db_, (kSelectLatest + " ORDER BY slot").c_str());
  walkDone_ = false;
  batch_.resize(kWalkBatchRows);
  ahead_.resize(kWalkBatchRows);
  reader_ = std::make_unique<BackgroundTask>();
  readAhead();
}

void HistoryStore::loadChanges() {
  changes_.clear();
  changeAt_ = 0;
  newestChanges(INT64_MIN, INT64_MAX, INT64_MAX, changes_);
}

namespace {

// The runs slot_change holds rows of, each found by one look into its key.
constexpr const char* kChangedRuns =
    "WITH RECURSIVE next(run) AS (SELECT min(run) FROM slot_change UNION ALL"
    " SELECT (SELECT min(run) FROM slot_change WHERE run > next.run) FROM next"
    " WHERE next.run IS NOT NULL) SELECT run FROM next WHERE run IS NOT NULL";

}  // namespace

// slot_change lies by run, each run's rows in slot order: a cursor for each
// run (a night's worth, one for each run since its slots were last
// settled) reads its rows of the slots asked for, and the cursors are
// merged by slot, the highest run standing for the others. No row is
// sorted, and only the range asked for is read.
void HistoryStore::newestChanges(std::int64_t firstSlot, std::int64_t lastSlot, std::int64_t lastRun,
                                 ChangedStates& into) {
  std::vector<std::int64_t> runs;
  SqliteStatement listed(*db_, kChangedRuns);
  while (listed.step()) {
    if (listed.integer(0) <= lastRun) runs.push_back(listed.integer(0));
  }
  struct Cursor {
    std::unique_ptr<SqliteStatement> select;
    StoredState row;
    bool there = false;
    void step() {
      there = select->step();
      if (there) readLatest(*select, row);
    }
  };
  std::vector<Cursor> cursors(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    cursors[i].select = std::make_unique<SqliteStatement>(
        *db_, (std::string("SELECT ") + kLatestColumnNames +
               " FROM slot_change WHERE run = ?1 AND slot BETWEEN ?2 AND ?3 ORDER BY slot")
                  .c_str());
    cursors[i].select->bind(1, runs[i]).bind(2, firstSlot).bind(3, lastSlot);
    cursors[i].step();
  }
  for (;;) {
    Cursor* newest = nullptr;
    for (Cursor& cursor : cursors) {
      if (cursor.there && (!newest || cursor.row.slot < newest->row.slot ||
                           (cursor.row.slot == newest->row.slot && cursor.row.run > newest->row.run)))
        newest = &cursor;
    }
    if (!newest) return;
    const std::int64_t slot = newest->row.slot;
    into.add(slot, newest->row.state, newest->row.run, newest->row.lastSeen);
    for (Cursor& cursor : cursors) {
      if (cursor.there && cursor.row.slot == slot) cursor.step();
    }
  }
}

void HistoryStore::readAhead() {
  readingAhead_ = true;
  reader_->start([this] {
    aheadSize_ = 0;
    while (aheadSize_ < ahead_.size() && readState(ahead_[aheadSize_])) ++aheadSize_;
  });
}

// The next row of slot_latest, or none at its end.
StoredState* HistoryStore::peekLatest() {
  if (batchAt_ == batchSize_) {
    if (!readingAhead_) return nullptr;
    readingAhead_ = false;
    reader_->wait();
    std::swap(batch_, ahead_);
    batchSize_ = aheadSize_;
    batchAt_ = 0;
    if (batchSize_ == batch_.size()) readAhead();
    if (batchSize_ == 0) return nullptr;
  }
  return &batch_[batchAt_];
}

bool HistoryStore::nextState(StoredState& row) {
  StoredState* latest = peekLatest();
  if (changeAt_ < changes_.size() && (!latest || changes_.slot(changeAt_) <= latest->slot)) {
    if (latest && latest->slot == changes_.slot(changeAt_)) ++batchAt_;  // the newer state stands for it
    changes_.stateOf(changeAt_++, row);
    return true;
  }
  if (!latest) return false;
  // Swapped, not copied: both keep their names' room for the next rows.
  std::swap(row, *latest);
  ++batchAt_;
  return true;
}

bool HistoryStore::readState(StoredState& row) {
  if (walkDone_ || !cursor_->step()) {
    walkDone_ = true;
    return false;
  }
  readLatest(*cursor_, row);
  return true;
}

void HistoryStore::finishStates() {
  // Waits for the batch in hand; a failure there concerns rows no one asked for.
  reader_.reset();
  readingAhead_ = false;
  batchSize_ = batchAt_ = aheadSize_ = 0;
  cursor_.reset();
}

namespace {

// The runs slot_state holds states ended by, from `after` on, each found by
// one look into its key.
constexpr const char* kEndingRuns =
    "WITH RECURSIVE next(run) AS (SELECT min(to_run) FROM slot_state WHERE to_run > ?1 UNION ALL"
    " SELECT (SELECT min(to_run) FROM slot_state WHERE to_run > next.run) FROM next"
    " WHERE next.run IS NOT NULL) SELECT run FROM next WHERE run IS NOT NULL";

}  // namespace

// A state that run `end` ended was held at a baseline before `end` exactly
// when it began at or before the latest of them: for each such run one
// range of the key, (end, from_run up to that baseline), so that only the
// states the baselines hold are read, however many the other runs ended.
PastStates HistoryStore::pastStates(const std::vector<std::int64_t>& runs) {
  // A walk left unfinished (slots past the end of a shorter users.tor)
  // may still read ahead on the connection.
  finishStates();
  PastStates past;
  if (runs.empty()) return past;
  std::vector<std::int64_t> baselines = runs;
  std::sort(baselines.begin(), baselines.end());
  std::vector<std::int64_t> ends;
  SqliteStatement listed(*db_, kEndingRuns);
  listed.bind(1, baselines.front());
  while (listed.step()) ends.push_back(listed.integer(0));
  SqliteStatement select(*db_, (std::string("SELECT slot, from_run, name, ") + kFigureColumns +
                                " FROM slot_state WHERE to_run = ?1 AND from_run <= ?2")
                                   .c_str());
  SlotState state;
  for (const std::int64_t end : ends) {
    const std::int64_t latest = *(std::lower_bound(baselines.begin(), baselines.end(), end) - 1);
    select.bind(1, end).bind(2, latest);
    while (select.step()) {
      state.name.assign(select.bytes(2));
      for (Figure figure : kFigures)
        state.figures[figure] = static_cast<std::int32_t>(select.integer(3 + columnOf(figure)));
      past.add(select.integer(0), select.integer(1), end, state);
    }
    select.reset();
  }
  past.sort();
  return past;
}

std::vector<StoredState> HistoryStore::latestNamed(std::string_view name) {
  // The walk's thread reads on the same connection: let it finish its batch.
  if (reader_) reader_->wait();
  std::vector<StoredState> found;
  const std::uint64_t key = nameKey(name, 0);
  SqliteStatement named(*db_, "SELECT slots FROM slot_name WHERE bucket = ?1");
  named.bind(1, static_cast<std::int64_t>(nameBucket(key)));
  if (!named.step()) return found;
  const std::vector<std::uint64_t> entries = nameEntries(nameBucket(key), named.bytes(0));
  named.reset();
  SqliteStatement select(*db_, (kSelectLatest + " WHERE slot = ?1").c_str());
  StoredState row;
  for (const std::uint64_t entry : entries) {
    if (!sameNameMark(entry, key)) continue;
    const std::int64_t slot = nameSlot(entry);
    if (const auto change = changes_.find(slot)) {
      changes_.stateOf(*change, row);
    } else {
      select.bind(1, slot);
      const bool there = select.step();
      if (there) readLatest(select, row);
      select.reset();
      if (!there) continue;
    }
    if (row.state.name == name) found.push_back(row);
  }
  return found;
}

std::map<std::int64_t, std::optional<std::int64_t>> HistoryStore::lastSeenOf(
    const std::vector<std::int64_t>& slots) {
  std::map<std::int64_t, std::pair<std::int64_t, std::optional<std::int64_t>>> newest;  // slot: run, seen
  for (std::int64_t slot : slots) newest[slot] = {-1, std::nullopt};
  if (slots.empty()) return {};
  // One pass over each table, whatever the number of slots asked about.
  for (const char* table : {"slot_latest", "slot_change"}) {
    std::string sql = std::string("SELECT slot, run, last_seen FROM ") + table + " WHERE slot IN (";
    for (std::size_t i = 0; i < slots.size(); ++i) sql += (i ? ",?" : "?") + std::to_string(i + 1);
    sql += ")";
    SqliteStatement select(*db_, sql.c_str());
    for (std::size_t i = 0; i < slots.size(); ++i) select.bind(static_cast<int>(i) + 1, slots[i]);
    while (select.step()) {
      auto& [run, seen] = newest[select.integer(0)];
      if (select.integer(1) < run) continue;
      run = select.integer(1);
      seen = select.isNull(2) ? std::nullopt : std::optional<std::int64_t>(select.integer(2));
    }
  }
  std::map<std::int64_t, std::optional<std::int64_t>> seen;
  for (const auto& [slot, state] : newest) seen[slot] = state.second;
  return seen;
}

std::int64_t HistoryStore::insertRun(std::int64_t time, std::int64_t callsGained, std::string_view zone) {
  SqliteStatement insert(*db_, "INSERT INTO run(time, calls_gained, zone) VALUES(?1, ?2, ?3)");
  insert.bind(1, time).bind(2, callsGained).bindText(3, zone).run();
  return db_->integer("SELECT last_insert_rowid()");
}

namespace {

// Inserts `total` rows, kStatesPerInsert to a statement; `bindRow(insert,
// first parameter, row)` binds one. False when interrupted.
// `tail` follows the values (an upsert's ON CONFLICT). `kept`, where
// given, keeps the statement of kStatesPerInsert rows for the next call of
// the same text, which then prepares none.
template <typename BindRow>
bool insertRows(SqliteDatabase& db, const std::string& head, int columns, std::size_t total,
                const std::function<bool()>& interrupted, BindRow bindRow, const std::string& tail = {},
                std::optional<SqliteStatement>* kept = nullptr) {
  const std::size_t full = total - total % kStatesPerInsert;
  std::optional<SqliteStatement> own;
  std::optional<SqliteStatement>& whole = kept ? *kept : own;
  if (full > 0 && !whole) whole.emplace(db, (insertSql(head, columns, kStatesPerInsert) + tail).c_str());
  std::optional<SqliteStatement> rest;
  for (std::size_t first = 0; first < total; first += kStatesPerInsert) {
    if (first > 0 && first % kInterruptCheckRows == 0 && interrupted && interrupted()) return false;
    if (first == full)
      rest.emplace(db, (insertSql(head, columns, static_cast<int>(total - full)) + tail).c_str());
    SqliteStatement& insert = first < full ? *whole : *rest;
    const std::size_t rows = std::min<std::size_t>(kStatesPerInsert, total - first);
    for (std::size_t row = 0; row < rows; ++row)
      bindRow(insert, static_cast<int>(row) * columns + 1, first + row);
    insert.run();
  }
  return true;
}

void bindFigures(SqliteStatement& insert, int at, const Figures& figures) {
  for (Figure figure : kFigures) insert.bind(at + columnOf(figure), std::int64_t{figures[figure]});
}

}  // namespace

namespace {

// Binds a latest state (slot, run, name, figures, last_seen) from `at` on;
// an entry's own run where it has one, else `run`.
void bindLatest(SqliteStatement& insert, int at, const ChangedStates& states, std::size_t i, std::int64_t run,
                PackedRows& packed) {
  insert.bind(at, states.slot(i)).bind(at + 1, states.run(i) > 0 ? states.run(i) : run);
  insert.bind(at + 2, states.name(i));
  insert.bind(at + 3, packed.pack(at, states.figures(i)));
  if (const auto seen = states.lastSeen(i)) {
    insert.bind(at + 4, *seen);
  } else {
    insert.bindNull(at + 4);
  }
}

const std::string kSettle =
    " ON CONFLICT(slot) DO UPDATE SET run = excluded.run, name = excluded.name,"
    " figures = excluded.figures, last_seen = excluded.last_seen";

// How many nights it takes to move every slot's changes into slot_latest:
// each night settles the slots of one slice of the slot numbers.
constexpr std::int64_t kSettleSlices = 7;

}  // namespace

bool HistoryStore::insertLatest(const ChangedStates& states, std::int64_t run,
                                const std::function<bool()>& interrupted, bool appending) {
  PackedRows packed;
  return insertRows(
      *db_, appending ? kAppendLatest : kInsertLatest, kLatestColumns, states.size(), interrupted,
      [&](SqliteStatement& insert, int at, std::size_t i) { bindLatest(insert, at, states, i, run, packed); },
      {}, appending ? &appendLatest_ : nullptr);
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the run, then the first and last slot of its slice,
// in key order.
bool HistoryStore::insertChanges(const ChangedStates& states, std::int64_t run, std::int64_t foldFirst,
                                 std::int64_t foldLast, const std::function<bool()>& interrupted) {
  // The slots being settled go straight to slot_latest.
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states.slot(i) < foldFirst || states.slot(i) > foldLast) kept.push_back(i);
  }
  const std::string head = std::string("INSERT OR REPLACE INTO slot_change(") + kLatestColumnNames + ")";
  PackedRows packed;
  return insertRows(*db_, head, kLatestColumns, kept.size(), interrupted,
                    [&](SqliteStatement& insert, int at, std::size_t i) {
                      bindLatest(insert, at, states, kept[i], run, packed);
                    });
}

// The slots from `first` to `last` take their latest changes into
// slot_latest: the walk's (those of runs dated ahead now this run's) and
// this run's.
void HistoryStore::settleSlice(const RunRecord& run, std::int64_t id, std::int64_t first, std::int64_t last) {
  // The slice's latest changes before this run's (those of runs dated ahead
  // are this run's already).
  ChangedStates before;
  StoredState row;
  newestChanges(first, last, id, before);
  ChangedStates settled;
  std::size_t a = 0;
  std::size_t b = 0;
  while (b < run.changed.size() && run.changed.slot(b) < first) ++b;
  auto inSlice = [&](const ChangedStates& states, std::size_t i) {
    return i < states.size() && states.slot(i) <= last;
  };
  while (inSlice(before, a) || inSlice(run.changed, b)) {
    const bool fromRun =
        inSlice(run.changed, b) && (!inSlice(before, a) || run.changed.slot(b) <= before.slot(a));
    if (fromRun) {
      if (inSlice(before, a) && before.slot(a) == run.changed.slot(b)) ++a;
      run.changed.stateOf(b++, row);
      if (row.run == 0) row.run = id;
    } else {
      before.stateOf(a++, row);
      if (run.foldFrom > 0 && row.run >= run.foldFrom) row.run = id;
    }
    settled.add(row.slot, row.state, row.run, row.lastSeen);
  }
  PackedRows packed;
  insertRows(
      *db_, std::string("INSERT INTO slot_latest(") + kLatestColumnNames + ")", kLatestColumns,
      settled.size(), {},
      [&](SqliteStatement& insert, int at, std::size_t i) { bindLatest(insert, at, settled, i, id, packed); },
      kSettle);
  // One range of each run's rows.
  SqliteStatement drop(*db_, (std::string("DELETE FROM slot_change WHERE run IN (") + kChangedRuns +
                              ") AND slot BETWEEN ?1 AND ?2")
                                 .c_str());
  drop.bind(1, first).bind(2, last).run();
}

// Each bucket a rename touches is read and written once, whatever the
// number of its renames: the old names' entries go, then the new ones come.
void HistoryStore::rename(const Renames& renames) {
  std::vector<std::uint64_t> gone;
  std::vector<std::uint64_t> come;
  for (std::size_t i = 0; i < renames.size(); ++i) {
    if (!renames.oldName(i).empty()) gone.push_back(nameKey(renames.oldName(i), renames.slot(i)));
    if (!renames.newName(i).empty()) come.push_back(nameKey(renames.newName(i), renames.slot(i)));
  }
  std::sort(gone.begin(), gone.end());
  std::sort(come.begin(), come.end());
  std::vector<std::uint64_t> buckets;
  for (const std::uint64_t key : gone) buckets.push_back(nameBucket(key));
  for (const std::uint64_t key : come) buckets.push_back(nameBucket(key));
  std::sort(buckets.begin(), buckets.end());
  buckets.erase(std::unique(buckets.begin(), buckets.end()), buckets.end());
  SqliteStatement read(*db_, "SELECT slots FROM slot_name WHERE bucket = ?1");
  SqliteStatement write(*db_, "INSERT OR REPLACE INTO slot_name(bucket, slots) VALUES(?1, ?2)");
  SqliteStatement drop(*db_, "DELETE FROM slot_name WHERE bucket = ?1");
  auto goneAt = gone.begin();
  auto comeAt = come.begin();
  std::vector<std::uint64_t> entries;
  std::vector<std::uint64_t> kept;
  for (const std::uint64_t bucket : buckets) {
    read.bind(1, static_cast<std::int64_t>(bucket));
    entries = read.step() ? nameEntries(bucket, read.bytes(0)) : std::vector<std::uint64_t>();
    read.reset();
    const auto goneEnd =
        std::find_if(goneAt, gone.end(), [&](std::uint64_t key) { return nameBucket(key) != bucket; });
    const auto comeEnd =
        std::find_if(comeAt, come.end(), [&](std::uint64_t key) { return nameBucket(key) != bucket; });
    kept.clear();
    std::set_difference(entries.begin(), entries.end(), goneAt, goneEnd, std::back_inserter(kept));
    entries.clear();
    std::set_union(kept.begin(), kept.end(), comeAt, comeEnd, std::back_inserter(entries));
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    goneAt = goneEnd;
    comeAt = comeEnd;
    if (entries.empty()) {
      drop.bind(1, static_cast<std::int64_t>(bucket)).run();
      continue;
    }
    const std::string slots = nameEntriesBytes(bucket, entries);
    write.bind(1, static_cast<std::int64_t>(bucket)).bind(2, slots).run();
  }
}

// Into the index as it stands: each name as a slot's new one.
void HistoryStore::indexNames(const ChangedStates& states) {
  Renames added;
  for (std::size_t i = 0; i < states.size(); ++i) added.add(states.slot(i), {}, states.name(i));
  rename(added);
}

bool HistoryStore::insertReplaced(const ChangedStates& states, std::int64_t run,
                                  const std::function<bool()>& interrupted) {
  // In the key's order (the run they began at, then the slot), each row
  // after the last: out of order, the run's pages would split half full.
  std::vector<std::size_t> order(states.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::make_pair(states.run(a), states.slot(a)) < std::make_pair(states.run(b), states.slot(b));
  });
  return insertRows(*db_, kInsertReplaced, kReplacedColumns, order.size(), interrupted,
                    [&](SqliteStatement& insert, int at, std::size_t row) {
                      const std::size_t i = order[row];
                      insert.bind(at, run).bind(at + 1, states.slot(i)).bind(at + 2, states.run(i));
                      insert.bind(at + 3, states.name(i));
                      bindFigures(insert, at + 4, states.figures(i));
                    });
}

void HistoryStore::addNameKeys(const ChangedStates& states, std::vector<std::uint64_t>& keys) {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (!states.name(i).empty()) keys.push_back(nameKey(states.name(i), states.slot(i)));
  }
}

void HistoryStore::startStreaming(std::int64_t time) {
  stopStreaming();
  finishStates();
  try {
    streaming_.emplace(*db_);
    // Its calls are known once the scan is over; record() sets them.
    streamedRun_ = insertRun(time, 0, "");
  } catch (const SqliteError&) {
    streamFailure_ = std::current_exception();
    streaming_.reset();
  }
  reader_ = std::make_unique<BackgroundTask>();
}

void HistoryStore::streamState(std::int64_t slot, const SlotState& state,
                               std::optional<std::int64_t> lastSeen) {
  if (streamFailure_) return;
  streamFilling_.add(slot, state, 0, lastSeen);
  if (streamFilling_.size() >= kStreamBatchRows) writeStreamed();
}

void HistoryStore::endStreaming() {
  if (streaming_ && !streamFailure_ && !streamEnded_) writeStreamed(true);
}

// Hands the filled batch to the thread once it has written the one before;
// the last one takes the names' index and the pages with it. A failure
// stays with the thread until record() asks.
void HistoryStore::writeStreamed(bool last) {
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
  streamEnded_ = last;
  reader_->start([this, last] {
    insertLatest(streamWriting_, streamedRun_, {}, true);
    addNameKeys(streamWriting_, streamedNames_);
    if (!last) return;
    writeNameIndex(*db_, streamedNames_);
    streamedNames_ = {};
    db_->writeOutPages();
  });
}

void HistoryStore::stopStreaming() {
  reader_.reset();
  writingStream_ = false;
  streamFilling_.clear();
  streamWriting_.clear();
  streamedNames_ = {};
  streamEnded_ = false;
  streaming_.reset();  // rolls back what was streamed
  streamFailure_ = nullptr;
}

std::optional<std::int64_t> HistoryStore::record(const RunRecord& run,
                                                 const std::function<bool()>& interrupted) {
  if (recorded_) return finishRecording(run, interrupted);
  std::int64_t id = 0;
  std::optional<SqliteTransaction> own;
  if (streamFailure_) std::rethrow_exception(streamFailure_);
  if (streaming_) {
    if (writingStream_) reader_->wait();
    reader_.reset();
    writingStream_ = false;
    id = streamedRun_;
    SqliteStatement calls(*db_, "UPDATE run SET time = ?1, calls_gained = ?2, zone = ?3 WHERE id = ?4");
    calls.bind(1, run.time).bind(2, run.callsGained).bindText(3, run.zone).bind(4, id).run();
    if (!insertLatest(streamFilling_, id, interrupted, true)) {
      stopStreaming();
      return std::nullopt;
    }
  } else {
    finishStates();
    own.emplace(*db_);
    id = insertRun(run.time, run.callsGained, run.zone);
  }
  SqliteTransaction& transaction = streaming_ ? *streaming_ : *own;
  if (!writeRun(run, id, interrupted)) {
    stopStreaming();
    return std::nullopt;
  }
  writeRanks(run, id);
  if (interrupted()) {
    stopStreaming();
    return std::nullopt;
  }
  transaction.commit();
  streaming_.reset();
  streamEnded_ = false;
  return id;
}

void HistoryStore::startRecording(RunRecord run, std::function<bool()> interrupted) {
  stopRecording();
  finishStates();
  recorded_ = std::move(run);
  reader_ = std::make_unique<BackgroundTask>();
  // A wait for another holder of the file, too, goes beside the lists' commit.
  reader_->start([this, interrupted = std::move(interrupted)] {
    const auto stops = [this, &interrupted] { return givingUp_.load() || interrupted(); };
    recording_.emplace(*db_);
    recordingId_ = insertRun(recorded_->time, recorded_->callsGained, recorded_->zone);
    recordingInterrupted_ = !writeRun(*recorded_, recordingId_, stops);
    if (!recordingInterrupted_) db_->writeOutPages();
  });
}

void HistoryStore::cancelRecording() {
  stopRecording();
}

void HistoryStore::stopRecording() {
  if (!recorded_) return;
  // The thread's work in hand is thrown away: it ends without waiting for
  // another holder of the file or writing on, and is waited for.
  givingUp_.store(true);
  db_->giveUpWaits(true);
  reader_.reset();
  db_->giveUpWaits(false);
  givingUp_.store(false);
  recording_.reset();  // rolls it back
  recorded_.reset();
  recordingInterrupted_ = false;
}

// The run written on the thread: the ranks and the lists' file from `run`
// go with it, and it is committed.
std::optional<std::int64_t> HistoryStore::finishRecording(const RunRecord& run,
                                                          const std::function<bool()>& interrupted) {
  try {
    reader_->wait();
  } catch (const SqliteError&) {
    stopRecording();
    throw;
  }
  const std::int64_t id = recordingId_;
  if (recordingInterrupted_) {
    stopRecording();
    return std::nullopt;
  }
  writeRanks(run, id);
  if (interrupted()) {
    stopRecording();
    return std::nullopt;
  }
  recording_->commit();
  stopRecording();
  return id;
}

// All the run adds but its ranks and its lists' file; false when interrupted.
bool HistoryStore::writeRun(const RunRecord& run, std::int64_t id, const std::function<bool()>& interrupted) {
  const bool first = db_->integer("SELECT count(*) FROM board_total") == 0;
  if (first) {
    // Every state is new: straight to slot_latest, and their names with them.
    if (!insertLatest(run.changed, id, interrupted)) return false;
    if (streamEnded_) {
      // The streamed states' names are in the index already.
      indexNames(streamFilling_);
      indexNames(run.changed);
    } else {
      std::vector<std::uint64_t> names = std::move(streamedNames_);
      streamedNames_ = {};
      addNameKeys(streamFilling_, names);
      addNameKeys(run.changed, names);
      streamFilling_.clear();
      writeNameIndex(*db_, names);
    }
  } else {
    if (run.foldFrom > 0) foldRunsAhead(run.foldFrom, id, run.time);
    const std::int64_t width = std::max<std::int64_t>(1, (run.slotCount + kSettleSlices - 1) / kSettleSlices);
    const std::int64_t slice = id % kSettleSlices;
    const std::int64_t firstSettled = slice * width + 1;
    const std::int64_t lastSettled = slice == kSettleSlices - 1 ? INT64_MAX : (slice + 1) * width;
    if (!insertReplaced(run.replaced, id, interrupted) ||
        !insertChanges(run.changed, id, firstSettled, lastSettled, interrupted)) {
      return false;
    }
    settleSlice(run, id, firstSettled, lastSettled);
    rename(run.renames);
  }
  streamFilling_.clear();
  changes_.clear();
  SqliteStatement begin(*db_,
                        "INSERT OR IGNORE INTO board_total(id, first_run, calls, ul_files, dl_files,"
                        " ul_kbytes, dl_kbytes) VALUES(1, ?1, 0, 0, 0, 0, 0)");
  begin.bind(1, run.time).run();
  addTotals(run);
  writePeople(*db_, run.people);
  dropOldRuns(run.keepFrom, run.keepRunsFrom > 0 ? std::min(run.keepRunsFrom, run.keepFrom) : run.keepFrom);
  return true;
}

void HistoryStore::writeRanks(const RunRecord& run, std::int64_t id) {
  SqliteStatement lists(*db_, "UPDATE board_total SET lists_device = ?1, lists_inode = ?2");
  lists.bind(1, run.listsDevice).bind(2, run.listsInode).run();
  db_->execute("DELETE FROM list_rank");
  SqliteStatement insertRank(
      *db_, "INSERT INTO list_rank(period, list, rank, run, slot, name) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  for (const StoredRank& rank : run.ranks) {
    insertRank.bindText(1, rank.period).bindText(2, rank.list).bind(3, rank.rank).bind(4, id);
    insertRank.bind(5, rank.slot).bind(6, rank.name).run();
  }
}

// The runs from `from` on were dated ahead of run `run`: the states they
// set become its own, the states between them go, and so do the runs.
void HistoryStore::foldRunsAhead(std::int64_t from, std::int64_t run, std::int64_t time) {
  // A history begun, or a user last seen, by such a run begins, or was
  // seen, at this one.
  SqliteStatement began(*db_, "UPDATE board_total SET first_run = ?1 WHERE first_run > ?1");
  began.bind(1, time).run();
  for (const char* table : {"slot_latest", "slot_change"}) {
    SqliteStatement seen(
        *db_, (std::string("UPDATE ") + table + " SET last_seen = ?1 WHERE last_seen > ?1").c_str());
    seen.bind(1, time).run();
  }
  SqliteStatement between(*db_, "DELETE FROM slot_state WHERE from_run >= ?1");
  between.bind(1, from).run();
  SqliteStatement ended(*db_, "UPDATE slot_state SET to_run = ?2 WHERE to_run >= ?1");
  ended.bind(1, from).bind(2, run).run();
  SqliteStatement set(*db_, "UPDATE slot_latest SET run = ?2 WHERE run >= ?1");
  set.bind(1, from).bind(2, run).run();
  // Of a slot's changes at those runs only the last stands.
  SqliteStatement passed(*db_,
                         "DELETE FROM slot_change WHERE run >= ?1 AND EXISTS (SELECT 1 FROM slot_change later"
                         " WHERE later.slot = slot_change.slot AND later.run > slot_change.run)");
  passed.bind(1, from).run();
  SqliteStatement changed(*db_, "UPDATE slot_change SET run = ?2 WHERE run >= ?1");
  changed.bind(1, from).bind(2, run).run();
  SqliteStatement runs(*db_, "DELETE FROM run WHERE id >= ?1 AND id < ?2");
  runs.bind(1, from).bind(2, run).run();
}

void HistoryStore::addTotals(const RunRecord& run) {
  std::string sql = "UPDATE board_total SET ";
  for (std::size_t i = 0; i < std::size(kTotalColumns); ++i) {
    if (i > 0) sql += ", ";
    sql += std::string(kTotalColumns[i].second) + " = " + kTotalColumns[i].second + " + ?" +
           std::to_string(i + 1);
  }
  SqliteStatement update(*db_, sql.c_str());
  for (std::size_t i = 0; i < std::size(kTotalColumns); ++i)
    update.bind(static_cast<int>(i) + 1, std::max<std::int64_t>(0, run.gained[kTotalColumns[i].first]));
  update.run();
}

// An older state that a run before `keepFrom` ended is held at no run kept:
// the states' key puts those first, so that they go in one range.
void HistoryStore::dropOldRuns(std::int64_t keepFrom, std::int64_t keepRunsFrom) {
  if (keepFrom <= 0) return;
  SqliteStatement states(*db_, "DELETE FROM slot_state WHERE to_run <= ?1");
  states.bind(1, keepFrom).run();
  SqliteStatement runs(*db_, "DELETE FROM run WHERE id < ?1");
  runs.bind(1, keepRunsFrom).run();
}

}  // namespace mervo
