#pragma once
// The one home of the SQLite calls: a connection, a prepared statement and
// a transaction, each closed by its destructor. Values are always bound,
// never pasted into the SQL. A failure is a SqliteError carrying SQLite's
// extended result code; the history turns it into the program's error.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace mervo {

// What SQLite said of a failure, beyond its code.
struct SqliteSaid {
  std::string message;  // sqlite3_errmsg: "database is locked", "no such table: run"
  int systemError = 0;  // the errno of the system call that failed, 0 for none
  // Set when the failure is a wait for another holder of the file given up
  // after this long.
  std::optional<std::chrono::milliseconds> waited = {};
};

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& what, SqliteSaid said = {})
      : std::runtime_error(what), code_(code), said_(std::move(said)) {}
  // SQLite's extended result code (SQLITE_FULL, SQLITE_NOTADB, ...).
  int code() const { return code_; }
  const SqliteSaid& said() const { return said_; }

 private:
  int code_;
  SqliteSaid said_;
};

// The primary codes the history tells apart. NotAsWritten: a table, column
// or constraint is not what the program made (SQLITE_ERROR, SQLITE_SCHEMA,
// SQLITE_CONSTRAINT, SQLITE_MISMATCH); DiskError: the file's reads or
// writes failed (SQLITE_IOERR).
enum class SqliteFault {
  Busy,
  NotADatabase,
  Corrupt,
  Full,
  ReadOnly,
  CannotOpen,
  Interrupted,
  NotAsWritten,
  OutOfMemory,
  DiskError,
  Other
};
SqliteFault sqliteFault(int code);

// How a connection waits while another holds the file: asking `interrupted`
// between tries (a true answer ends the wait with Interrupted), for at most
// `longest` in all, telling `begins` once, as the first wait starts, so
// that a wait is never taken for a hang. Past `longest` the call fails as
// Busy, its SqliteSaid saying how long it waited.
struct SqliteWaiting {
  std::function<bool()> interrupted = {};
  std::optional<std::chrono::milliseconds> longest = {};  // none: as long as it takes
  std::function<void(std::chrono::milliseconds longest)> begins = {};
};

// Whether the rollback journal beside the database at `path` is hot: left
// by a writer that did not finish, so that the next connection to read the
// file would copy it back into the file. Asked through a connection that
// can only read, which refuses instead of copying; false where there is no
// such journal, or the file cannot be asked.
bool sqliteJournalIsHot(const std::string& path);

// A value the program wrote that does not read back as written: the file
// is damaged (SQLITE_CORRUPT).
[[noreturn]] void failAsDamaged(const std::string& what);

class SqliteStatement;

class SqliteDatabase {
 public:
  // Opens (creating when missing) the database file at `path`. While another
  // connection holds it, waits as `waiting` says.
  SqliteDatabase(const std::string& path, SqliteWaiting waiting);
  SqliteDatabase(const std::string& path, std::function<bool()> interrupted)
      : SqliteDatabase(path, SqliteWaiting{.interrupted = std::move(interrupted)}) {}
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Runs SQL without results (several statements allowed).
  void execute(const char* sql);
  // The integer the first column of the first row of `sql` gives.
  std::int64_t integer(const char* sql);
  // The same, as text.
  std::string text(const char* sql);
  // Puts the file in the rollback journal (journal_mode DELETE) with
  // `synchronous` (FULL or NORMAL), never WAL: WAL's shared memory does not
  // work on a network share. A file that another program switched to WAL
  // and still has open cannot be switched back now: it is used in WAL this
  // once, without a wait, and switched back as the connection closes when
  // the other has let go, or by a later run. True when it is in the
  // rollback journal.
  bool useRollbackJournal(const char* synchronous);
  // Within a write transaction: the pages it changed so far go into the
  // file, and the file is synced, so that the commit has only the pages
  // changed after to write and sync. Nothing is committed by it: a
  // rollback takes them back from the journal as it would any spilled page.
  // Pages that cannot go out now are left to the commit; a failed sync is
  // a SqliteError.
  void writeOutPages();
  // Whether the file could be opened only for reading.
  bool readOnly() const;
  // While given up (from any thread), a wait for another holder of the file
  // ends at once, as busy: for work whose result is thrown away.
  void giveUpWaits(bool givenUp) { waitsGivenUp_.store(givenUp); }
  sqlite3* handle() const { return db_; }

 private:
  friend class SqliteStatement;
  [[noreturn]] void fail(int code, std::string_view doing) const;
  bool interrupted() const { return waiting_.interrupted && waiting_.interrupted(); }
  sqlite3* db_ = nullptr;
  SqliteWaiting waiting_;
  // The wait so far, across every call: bounded as a whole.
  std::chrono::steady_clock::duration waited_{};
  std::optional<std::chrono::steady_clock::time_point> waitStarted_;
  bool toldWaiting_ = false;
  bool gaveUp_ = false;
  bool inWal_ = false;
  std::atomic<bool> waitsGivenUp_ = false;
  static int busy(void* self, int tries);
};

class SqliteStatement {
 public:
  SqliteStatement(SqliteDatabase& db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Parameters count from 1.
  SqliteStatement& bind(int index, std::int64_t value);
  // As a blob (names are bytes of the board's code page); the bytes must
  // stay in place until the statement has stepped.
  SqliteStatement& bind(int index, std::string_view text);
  // As TEXT, for the columns a SysOp compares with quoted words.
  SqliteStatement& bindText(int index, std::string_view text);
  SqliteStatement& bindNull(int index);
  // Steps once: true while a row is there.
  bool step();
  // Steps through a statement that gives no rows, then makes it ready to
  // run again once every parameter is bound anew.
  void run();
  void reset();

  std::int64_t integer(int column) const;
  std::string_view bytes(int column) const;
  bool isNull(int column) const;

 private:
  SqliteDatabase& db_;
  sqlite3_stmt* statement_ = nullptr;
};

// BEGIN IMMEDIATE on construction; rolled back on destruction unless committed.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& db);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  void commit();

 private:
  SqliteDatabase& db_;
  bool open_ = true;
};

}  // namespace mervo
