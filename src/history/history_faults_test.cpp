#include "history/history_faults.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <vector>

namespace mervo {
namespace {

using std::chrono::milliseconds;

const std::string kPath = "mervo/history.db";

// Each failure of SQLite as the program's error, read (before the lists
// change) and recorded (after): the number, its kind and what SQLite said.
TEST(HistoryFaults, EachFailureOfSqliteIsAnErrorOfItsKind) {
  struct Case {
    const char* what;
    SqliteError error;
    int number;
    FailureKind kind;
    std::string said;
    double seconds = 0;
  } cases[] = {
      {"a reader held it for the whole wait",
       SqliteError(SQLITE_BUSY, "COMMIT: database is locked", {"database is locked", 0, milliseconds(2500)}),
       kPermissionDenied, FailureKind::HistoryHeld, "database is locked", 2.5},
      {"a table is missing",
       SqliteError(SQLITE_ERROR, "SELECT: no such table: run", {"no such table: run", 0}),
       kPathFileAccessError, FailureKind::HistoryNotAsWritten, "no such table: run"},
      {"a constraint not as made",
       SqliteError(SQLITE_CONSTRAINT_PRIMARYKEY, "INSERT", {"UNIQUE constraint failed", 0}),
       kPathFileAccessError, FailureKind::HistoryNotAsWritten, "UNIQUE constraint failed"},
      {"the disk failed", SqliteError(SQLITE_IOERR_WRITE, "COMMIT: disk I/O error", {"disk I/O error", EIO}),
       kDeviceIoError, FailureKind::HistoryDiskError, "disk I/O error"},
      {"no memory", SqliteError(SQLITE_NOMEM, "SELECT", {"out of memory", 0}), kOutOfMemory,
       FailureKind::HistoryOutOfMemory, "out of memory"},
      {"damaged", SqliteError(SQLITE_CORRUPT, "SELECT", {}), kPathFileAccessError,
       FailureKind::HistoryDamaged, ""},
      {"read-only", SqliteError(SQLITE_READONLY, "INSERT", {"attempt to write a readonly database", 0}),
       kPermissionDenied, FailureKind::HistoryNotWritable, "attempt to write a readonly database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunError read = historyReadError(c.error, kPath);
    const RunError recorded = historyRecordError(c.error, kPath);
    for (const RunError& error : {read, recorded}) {
      EXPECT_EQ(error.number(), c.number);
      EXPECT_EQ(error.facts().role, PathRole::History);
      EXPECT_EQ(error.facts().path, kPath);
      EXPECT_EQ(error.facts().kind, c.kind);
      EXPECT_EQ(error.facts().said, c.said);
      EXPECT_EQ(error.facts().seconds, c.seconds);
    }
    EXPECT_FALSE(read.facts().listsWritten);
    EXPECT_TRUE(recorded.facts().listsWritten);
  }
}

// The words' table names the file system by its mount point and says
// what the full disk left.
TEST(HistoryFaults, AFullDiskIsLeftToTheWordsTableWithWhatItLeft) {
  const SqliteError full(SQLITE_FULL, "COMMIT: database or disk is full",
                         {"database or disk is full", ENOSPC});
  const RunError read = historyReadError(full, kPath);
  const RunError recorded = historyRecordError(full, kPath);
  for (const RunError& error : {read, recorded}) {
    EXPECT_EQ(error.number(), kDiskFull);
    EXPECT_EQ(error.facts().role, PathRole::History);
    EXPECT_EQ(error.facts().systemError, ENOSPC);
    EXPECT_EQ(error.facts().kind, FailureKind::HistoryDiskFull);
    EXPECT_EQ(error.facts().said, "database or disk is full");
  }
  EXPECT_FALSE(read.facts().listsWritten);
  EXPECT_TRUE(recorded.facts().listsWritten);
}

}  // namespace
}  // namespace mervo
