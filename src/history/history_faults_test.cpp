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
// change) and recorded (after): the number, and words that fit.
TEST(HistoryFaults, EachFailureOfSqliteIsAnErrorWithWordsThatFit) {
  struct Case {
    const char* what;
    SqliteError error;
    int number;
    std::vector<std::string> said;  // in the words, read and recorded alike
    std::vector<std::string> notSaid;
  } cases[] = {
      {"a reader held it for the whole wait",
       SqliteError(SQLITE_BUSY, "COMMIT: database is locked", {"database is locked", 0, milliseconds(2500)}),
       kPermissionDenied,
       {"another program (for example a sqlite3 shell) kept it open with a transaction for the whole wait of "
        "2.5 seconds, which MERVO_LOCK_WAIT sets (SQLite: database is locked): end that transaction or quit "
        "that program"},
       {"disk"}},
      {"a table is missing",
       SqliteError(SQLITE_ERROR, "SELECT: no such table: run", {"no such table: run", 0}),
       kPathFileAccessError,
       {"not as MERVO wrote it", "(SQLite: no such table: run)",
        "move it aside (for example: mv mervo/history.db mervo/history.db.old)"},
       {"disk"}},
      {"a constraint not as made",
       SqliteError(SQLITE_CONSTRAINT_PRIMARYKEY, "INSERT", {"UNIQUE constraint failed", 0}),
       kPathFileAccessError,
       {"not as MERVO wrote it"},
       {"disk"}},
      {"the disk failed",
       SqliteError(SQLITE_IOERR_WRITE, "COMMIT: disk I/O error", {"disk I/O error", EIO}),
       kDeviceIoError,
       {"the disk reported an error (SQLite: disk I/O error)"},
       {"not as MERVO"}},
      {"no memory",
       SqliteError(SQLITE_NOMEM, "SELECT", {"out of memory", 0}),
       kOutOfMemory,
       {"out of memory"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const RunError& error : {historyReadError(c.error, kPath), historyRecordError(c.error, kPath)}) {
      EXPECT_EQ(error.number(), c.number);
      EXPECT_EQ(error.facts().role, PathRole::History);
      EXPECT_EQ(error.facts().path, kPath);
      const std::string& words = error.facts().words;
      for (const std::string& part : c.said) EXPECT_NE(words.find(part), std::string::npos) << words;
      for (const std::string& part : c.notSaid) EXPECT_EQ(words.find(part), std::string::npos) << words;
    }
    EXPECT_NE(historyReadError(c.error, kPath).facts().words.find("No list was changed."), std::string::npos);
    EXPECT_EQ(historyRecordError(c.error, kPath).facts().words.find("The lists are written and current"), 0u);
  }
}

// The words' table names the file system by its mount point; the history
// says only what the full disk left.
TEST(HistoryFaults, AFullDiskIsLeftToTheWordsTableWithWhatItLeft) {
  const SqliteError full(SQLITE_FULL, "COMMIT: database or disk is full",
                         {"database or disk is full", ENOSPC});
  const RunError read = historyReadError(full, kPath);
  const RunError recorded = historyRecordError(full, kPath);
  for (const RunError& error : {read, recorded}) {
    EXPECT_EQ(error.number(), kDiskFull);
    EXPECT_EQ(error.facts().role, PathRole::History);
    EXPECT_EQ(error.facts().systemError, ENOSPC);
    EXPECT_TRUE(error.facts().words.empty());
    EXPECT_NE(error.facts().detail.find("(SQLite: database or disk is full)"), std::string::npos);
  }
  EXPECT_EQ(read.facts().detail.find("No list was changed."), 0u);
  EXPECT_EQ(recorded.facts().detail.find("The lists are written and current"), 0u);
}

}  // namespace
}  // namespace mervo
