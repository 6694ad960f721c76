#pragma once
// The one home of the SQLite calls: a connection, a prepared statement and
// a transaction, each closed by its destructor. Values are always bound,
// never pasted into the SQL. A failure is a SqliteError carrying SQLite's
// extended result code; the history turns it into the program's error.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace mervo {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  // SQLite's extended result code (SQLITE_FULL, SQLITE_NOTADB, ...).
  int code() const { return code_; }

 private:
  int code_;
};

// The primary codes the history tells apart.
enum class SqliteFault { Busy, NotADatabase, Corrupt, Full, ReadOnly, CannotOpen, Interrupted, Other };
SqliteFault sqliteFault(int code);

class SqliteStatement;

class SqliteDatabase {
 public:
  // Opens (creating when missing) the database file at `path`. While another
  // connection holds it, waits, asking `interrupted` between tries; a true
  // answer ends the wait with a SqliteError of Interrupted.
  SqliteDatabase(const std::string& path, std::function<bool()> interrupted);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Runs SQL without results (several statements allowed).
  void execute(const char* sql);
  // The integer the first column of the first row of `sql` gives.
  std::int64_t integer(const char* sql);
  // Whether the file could be opened only for reading.
  bool readOnly() const;
  sqlite3* handle() const { return db_; }

 private:
  friend class SqliteStatement;
  [[noreturn]] void fail(int code, std::string_view doing) const;
  sqlite3* db_ = nullptr;
  std::function<bool()> interrupted_;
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
