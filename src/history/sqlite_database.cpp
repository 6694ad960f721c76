#include "history/sqlite_database.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace mervo {

namespace {

// A reader such as the sqlite3 shell may hold the file for a while: the run
// waits in short steps, so that a signal is heard within one.
constexpr std::chrono::milliseconds kBusyStep{20};

}  // namespace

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
    default:
      return SqliteFault::Other;
  }
}

SqliteDatabase::SqliteDatabase(const std::string& path, std::function<bool()> interrupted)
    : interrupted_(std::move(interrupted)) {
  const int code = sqlite3_open_v2(path.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    const int extended = db_ ? sqlite3_extended_errcode(db_) : code;
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(extended, "cannot open " + path);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_handler(db_, &SqliteDatabase::busy, this);
}

SqliteDatabase::~SqliteDatabase() {
  sqlite3_close_v2(db_);
}

int SqliteDatabase::busy(void* self, int /*tries*/) {
  auto* database = static_cast<SqliteDatabase*>(self);
  if (database->interrupted_ && database->interrupted_()) {
    sqlite3_interrupt(database->db_);
    return 0;
  }
  std::this_thread::sleep_for(kBusyStep);
  return 1;
}

void SqliteDatabase::fail(int code, std::string_view doing) const {
  int extended = sqlite3_extended_errcode(db_);
  if ((extended & 0xff) != (code & 0xff)) extended = code;
  // A wait given up for a signal reports itself as busy.
  if (sqliteFault(extended) == SqliteFault::Busy && interrupted_ && interrupted_())
    extended = SQLITE_INTERRUPT;
  throw SqliteError(extended, std::string(doing) + ": " + sqlite3_errmsg(db_));
}

void SqliteDatabase::execute(const char* sql) {
  const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) fail(code, sql);
}

std::int64_t SqliteDatabase::integer(const char* sql) {
  SqliteStatement statement(*this, sql);
  return statement.step() ? statement.integer(0) : 0;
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
  sqlite3_clear_bindings(statement_);
}

std::int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

bool SqliteStatement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string_view SqliteStatement::bytes(int column) const {
  const void* data = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return data ? std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size))
              : std::string_view();
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) {
  db_.execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
  if (open_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit() {
  db_.execute("COMMIT");
  open_ = false;
}

}  // namespace mervo
