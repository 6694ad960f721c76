#include "history/sqlite_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>

namespace mervo {

namespace {

// A reader such as the sqlite3 shell may hold the file for a while: the run
// waits in short steps, so that a signal is heard within one.
constexpr std::chrono::milliseconds kBusyStep{20};

}  // namespace

void failAsDamaged(const std::string& what) {
  throw SqliteError(SQLITE_CORRUPT, what);
}

SqliteFault sqliteFault(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return SqliteFault::Busy;
    case SQLITE_NOTADB:
      return SqliteFault::NotADatabase;
    case SQLITE_CORRUPT:
      return SqliteFault::Corrupt;
    case SQLITE_FULL:
      return SqliteFault::Full;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return SqliteFault::ReadOnly;
    case SQLITE_CANTOPEN:
      return SqliteFault::CannotOpen;
    case SQLITE_INTERRUPT:
      return SqliteFault::Interrupted;
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
      return SqliteFault::NotAsWritten;
    case SQLITE_NOMEM:
      return SqliteFault::OutOfMemory;
    case SQLITE_IOERR:
      return SqliteFault::DiskError;
    default:
      return SqliteFault::Other;
  }
}

bool sqliteJournalIsHot(const std::string& path) {
  sqlite3* db = nullptr;
  // A connection that may only read cannot copy the journal back: it says
  // SQLITE_READONLY_ROLLBACK where another would have done so.
  int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    code = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(db);
  return code == SQLITE_READONLY_ROLLBACK;
}

SqliteDatabase::SqliteDatabase(const std::string& path, SqliteWaiting waiting)
    : waiting_(std::move(waiting)) {
  const int code = sqlite3_open_v2(path.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    const int extended = db_ ? sqlite3_extended_errcode(db_) : code;
    SqliteSaid said{db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code), db_ ? sqlite3_system_errno(db_) : 0};
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(extended, "cannot open " + path, std::move(said));
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_handler(db_, &SqliteDatabase::busy, this);
}

SqliteDatabase::~SqliteDatabase() {
  // Used in WAL only while another program held it there: back to the
  // rollback journal once it has let go, without waiting for it.
  if (inWal_) {
    sqlite3_busy_handler(db_, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(db_);
}

int SqliteDatabase::busy(void* self, int tries) {
  auto* database = static_cast<SqliteDatabase*>(self);
  if (database->waitsGivenUp_.load()) return 0;
  if (database->interrupted()) {
    sqlite3_interrupt(database->db_);
    return 0;
  }
  // Every wait of the connection counts against one bound: from each try
  // to the next, not the time SQLite spends between two waits.
  const auto now = std::chrono::steady_clock::now();
  if (tries > 0 && database->waitStarted_) database->waited_ += now - *database->waitStarted_;
  database->waitStarted_ = now;
  const SqliteWaiting& waiting = database->waiting_;
  auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(kBusyStep);
  if (waiting.longest) {
    const auto longest = std::chrono::duration_cast<std::chrono::steady_clock::duration>(*waiting.longest);
    if (database->waited_ >= longest) {
      database->gaveUp_ = true;
      return 0;
    }
    step = std::min(step, longest - database->waited_);
  }
  if (!database->toldWaiting_) {
    database->toldWaiting_ = true;
    if (waiting.begins) waiting.begins(waiting.longest.value_or(std::chrono::milliseconds::zero()));
  }
  std::this_thread::sleep_for(step);
  return 1;
}

void SqliteDatabase::fail(int code, std::string_view doing) const {
  int extended = sqlite3_extended_errcode(db_);
  if ((extended & 0xff) != (code & 0xff)) extended = code;
  // A wait given up for a signal reports itself as busy.
  if (sqliteFault(extended) == SqliteFault::Busy && interrupted()) extended = SQLITE_INTERRUPT;
  SqliteSaid said{sqlite3_errmsg(db_), sqlite3_system_errno(db_)};
  if (sqliteFault(extended) == SqliteFault::Busy && gaveUp_) said.waited = waiting_.longest;
  std::string message = std::string(doing) + ": " + said.message;
  throw SqliteError(extended, message, std::move(said));
}

void SqliteDatabase::execute(const char* sql) {
  const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) fail(code, sql);
}

std::int64_t SqliteDatabase::integer(const char* sql) {
  SqliteStatement statement(*this, sql);
  // No row gives 0, the same as a stored 0 or NULL.
  return statement.step() ? statement.integer(0) : 0;
}

std::string SqliteDatabase::text(const char* sql) {
  SqliteStatement statement(*this, sql);
  return statement.step() ? std::string(statement.bytes(0)) : std::string();
}

bool SqliteDatabase::useRollbackJournal(const char* synchronous) {
  std::string mode = text("PRAGMA journal_mode");
  std::transform(mode.begin(), mode.end(), mode.begin(), [](unsigned char c) { return std::tolower(c); });
  if (mode == "wal") {
    // Leaving WAL needs the file alone; a reader still connected to it
    // keeps it there however long the run waited, so the run does not.
    sqlite3_busy_handler(db_, nullptr, nullptr);
    try {
      mode = text("PRAGMA journal_mode=DELETE");
    } catch (const SqliteError& error) {
      if (sqliteFault(error.code()) != SqliteFault::Busy) {
        sqlite3_busy_handler(db_, &SqliteDatabase::busy, this);
        throw;
      }
    }
    sqlite3_busy_handler(db_, &SqliteDatabase::busy, this);
  } else if (mode != "delete") {
    execute("PRAGMA journal_mode=DELETE");
  }
  inWal_ = mode == "wal";
  execute((std::string("PRAGMA synchronous=") + synchronous).c_str());
  return !inWal_;
}

void SqliteDatabase::writeOutPages() {
  // What cannot go out now (a reader holds the file, the disk fails) stays
  // for the commit, which waits for it or fails with SQLite's own words.
  if (sqlite3_db_cacheflush(db_) != SQLITE_OK) return;
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
      file->pMethods == nullptr)
    return;
  // A failed sync is told now: the system may not tell it again to the commit's.
  const int code = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
  if (code != SQLITE_OK) {
    const std::string said = sqlite3_errstr(code);
    throw SqliteError(code, "syncing the written pages: " + said, SqliteSaid{said});
  }
}

bool SqliteDatabase::readOnly() const {
  return sqlite3_db_readonly(db_, "main") == 1;
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql) : db_(db) {
  const int code = sqlite3_prepare_v3(db.db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
  if (code != SQLITE_OK) db.fail(code, sql);
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
  const int code = sqlite3_bind_int64(statement_, index, value);
  if (code != SQLITE_OK) db_.fail(code, "bind");
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
  // The bytes stay where they are until the statement has stepped.
  const int code = sqlite3_bind_blob64(statement_, index, text.data(), text.size(), SQLITE_STATIC);
  if (code != SQLITE_OK) db_.fail(code, "bind");
  return *this;
}

SqliteStatement& SqliteStatement::bindText(int index, std::string_view text) {
  const int code =
      sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (code != SQLITE_OK) db_.fail(code, "bind");
  return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index) {
  const int code = sqlite3_bind_null(statement_, index);
  if (code != SQLITE_OK) db_.fail(code, "bind");
  return *this;
}

bool SqliteStatement::step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  const int extended = sqlite3_extended_errcode(db_.db_);
  // Ends the failed run before the exception leaves, so that the statement does not stay active;
  // the code is read first.
  sqlite3_reset(statement_);
  db_.fail(extended, sqlite3_sql(statement_));
}

void SqliteStatement::run() {
  while (step()) {
  }
  // Every parameter is bound again before the next run.
  sqlite3_reset(statement_);
}

void SqliteStatement::reset() {
  sqlite3_reset(statement_);
  // Sets the parameters to NULL, which run does not do, so no pointer to the caller's text is left
  // behind.
  sqlite3_clear_bindings(statement_);
}

std::int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

bool SqliteStatement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string_view SqliteStatement::bytes(int column) const {
  // The view points into SQLite's memory and lasts only until the next step, reset or finalize.
  // NULL and an empty blob both come back as an empty view.
  const void* data = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return data ? std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size))
              : std::string_view();
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) {
  // Takes the write lock at once, so a wait for another writer happens here and not halfway
  // through the changes.
  db_.execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
  // Goes around execute, which could throw out of a destructor.
  if (open_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit() {
  db_.execute("COMMIT");
  // Reached only when COMMIT worked; after a throw `open_` stays true and the destructor rolls
  // back.
  open_ = false;
}

}  // namespace mervo
