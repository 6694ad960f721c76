#include "history/sqlite_database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "history/history_store.h"
#include "testing/scratch_folder.h"

namespace mervo {
namespace {

using std::chrono::milliseconds;

auto never = [] { return false; };

// The history keeps to the rollback journal and syncs it in full: a change
// to either, in the code that opens it, must show here.
TEST(SqliteDatabase, TheHistoryIsOpenedInTheRollbackJournalWithFullSyncs) {
  ScratchFolder folder;
  const std::string path = folder.file("history.db");
  for (int opening = 1; opening <= 2; ++opening) {  // made, then found
    SCOPED_TRACE(opening);
    HistoryStore store(path, never);
    EXPECT_EQ(store.connection().text("PRAGMA journal_mode"), "delete");
    EXPECT_EQ(store.connection().integer("PRAGMA synchronous"), 2);  // FULL
  }
  // As another program finds it: no WAL left in the file.
  SqliteDatabase other(path, never);
  EXPECT_EQ(other.text("PRAGMA journal_mode"), "delete");
}

TEST(SqliteDatabase, AFileSwitchedToWalIsSwitchedBackOrUsedWhileAReaderHoldsItThere) {
  ScratchFolder folder;
  const std::string path = folder.file("history.db");
  {
    SqliteDatabase made(path, never);
    made.execute("CREATE TABLE t(x); PRAGMA journal_mode=WAL");
  }
  {
    // Nobody else has it: back to the rollback journal at once.
    SqliteDatabase db(path, never);
    EXPECT_TRUE(db.useRollbackJournal("FULL"));
    EXPECT_EQ(db.text("PRAGMA journal_mode"), "delete");
    db.execute("PRAGMA journal_mode=WAL");
  }
  auto reader = std::make_unique<SqliteDatabase>(path, never);
  EXPECT_EQ(reader->integer("SELECT count(*) FROM t"), 0);
  {
    // A reader connected: no wait, no failure; the run writes in WAL.
    std::vector<milliseconds> told;
    SqliteDatabase db(path, SqliteWaiting{.interrupted = never,
                                          .longest = milliseconds(50),
                                          .begins = [&](milliseconds longest) { told.push_back(longest); }});
    EXPECT_FALSE(db.useRollbackJournal("FULL"));
    EXPECT_EQ(db.integer("PRAGMA synchronous"), 2);
    db.execute("BEGIN IMMEDIATE; INSERT INTO t VALUES(1); COMMIT");
    EXPECT_TRUE(told.empty());
    reader.reset();
  }
  // Switched back as it closed, once the reader had let go.
  SqliteDatabase after(path, never);
  EXPECT_EQ(after.text("PRAGMA journal_mode"), "delete");
  EXPECT_EQ(after.integer("SELECT count(*) FROM t"), 1);
}

// A reader's transaction (a sqlite3 shell's) keeps a commit waiting: for
// the longest wait given in all, said once as it starts, then Busy with
// the wait in what SQLite said.
TEST(SqliteDatabase, AWaitForAReaderIsSaidAndEndsAfterTheLongestWait) {
  struct Case {
    const char* what;
    milliseconds longest;
    std::vector<milliseconds> told;
  } cases[] = {
      {"a wait of 60 ms", milliseconds(60), {milliseconds(60)}},
      {"no wait: not said", milliseconds(0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const std::string path = folder.file("history.db");
    SqliteDatabase reader(path, never);
    reader.execute("CREATE TABLE t(x); INSERT INTO t VALUES(1)");
    reader.execute("BEGIN");
    EXPECT_EQ(reader.integer("SELECT count(*) FROM t"), 1);

    std::vector<milliseconds> told;
    SqliteDatabase db(path, SqliteWaiting{.interrupted = never,
                                          .longest = c.longest,
                                          .begins = [&](milliseconds longest) { told.push_back(longest); }});
    db.execute("BEGIN IMMEDIATE; INSERT INTO t VALUES(2)");
    try {
      db.execute("COMMIT");
      ADD_FAILURE() << "committed under a reader";
    } catch (const SqliteError& error) {
      EXPECT_EQ(sqliteFault(error.code()), SqliteFault::Busy);
      EXPECT_EQ(error.said().waited, c.longest);
      EXPECT_EQ(error.said().message, "database is locked");
    }
    EXPECT_EQ(told, c.told);
    // A second wait has nothing left of the first.
    EXPECT_THROW(db.execute("COMMIT"), SqliteError);
    EXPECT_EQ(told, c.told);
    db.execute("ROLLBACK");
    reader.execute("COMMIT");
  }
}

TEST(SqliteDatabase, ASignalEndsTheWaitAsInterrupted) {
  ScratchFolder folder;
  const std::string path = folder.file("history.db");
  SqliteDatabase reader(path, never);
  reader.execute("CREATE TABLE t(x); BEGIN");
  EXPECT_EQ(reader.integer("SELECT count(*) FROM t"), 0);
  bool signalled = false;
  SqliteDatabase db(path, SqliteWaiting{.interrupted = [&] { return signalled; },
                                        .begins = [&](milliseconds) { signalled = true; }});
  db.execute("BEGIN IMMEDIATE; INSERT INTO t VALUES(2)");
  try {
    db.execute("COMMIT");
    ADD_FAILURE() << "committed under a reader";
  } catch (const SqliteError& error) {
    EXPECT_EQ(sqliteFault(error.code()), SqliteFault::Interrupted);
  }
}

// What SQLite says goes with the failure: the words tell "no such table"
// from a failing disk.
TEST(SqliteDatabase, AFailureCarriesSqlitesOwnMessage) {
  ScratchFolder folder;
  SqliteDatabase db(folder.file("history.db"), never);
  try {
    db.integer("SELECT count(*) FROM run");
    ADD_FAILURE() << "no failure";
  } catch (const SqliteError& error) {
    EXPECT_EQ(sqliteFault(error.code()), SqliteFault::NotAsWritten);
    EXPECT_EQ(error.said().message, "no such table: run");
    EXPECT_FALSE(error.said().waited);
  }
}

// The pages a transaction wrote out early are in the file before the
// commit, yet still the journal's to take back: by a rollback, or by the
// next opening after a crash (the file and its journal as they lay then).
TEST(SqliteDatabase, PagesWrittenOutBeforeTheCommitAreTakenBackWithoutIt) {
  enum class End { Committed, RolledBack, Crashed };
  const std::pair<End, std::int64_t> cases[] = {
      {End::Committed, 500}, {End::RolledBack, 0}, {End::Crashed, 0}};
  for (const auto& [end, rows] : cases) {
    SCOPED_TRACE(static_cast<int>(end));
    ScratchFolder folder;
    const std::string path = folder.file("history.db");
    SqliteDatabase db(path, never);
    db.useRollbackJournal("FULL");
    db.execute("CREATE TABLE t(x BLOB)");
    const std::string before = folder.read("history.db");
    {
      SqliteTransaction transaction(db);
      // Far less than the page cache holds: none of it goes out by itself.
      db.execute(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
          " INSERT INTO t SELECT randomblob(200) FROM n");
      db.writeOutPages();
      EXPECT_GT(folder.read("history.db").size(), before.size() + 500 * 200);
      if (end == End::Crashed) {
        folder.write("crashed.db", folder.read("history.db"));
        folder.write("crashed.db-journal", folder.read("history.db-journal"));
      }
      if (end == End::Committed) transaction.commit();
    }
    const std::string file = end == End::Crashed ? folder.file("crashed.db") : path;
    SqliteDatabase again(file, never);
    EXPECT_EQ(again.integer("SELECT count(*) FROM t"), rows);
    EXPECT_EQ(again.text("PRAGMA integrity_check"), "ok");
  }
}

}  // namespace
}  // namespace mervo
