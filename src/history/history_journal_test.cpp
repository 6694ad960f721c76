#include "history/history_journal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "history/sqlite_database.h"
#include "testing/memory_file_system.h"
#include "testing/run_error_checks.h"
#include "testing/scratch_folder.h"

namespace mervo {
namespace {

auto never = [] { return false; };

constexpr const char* kThousandsOfRows =
    "INSERT INTO t SELECT randomblob(120) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM "
    "n "
    "WHERE i < 3000) SELECT i FROM n)";

// A database as SQLite writes one: marked with `application`, then
// `commits` more transactions.
void makeDatabase(const std::string& path, int application, int commits) {
  SqliteDatabase db(path, never);
  db.execute(("PRAGMA application_id=" + std::to_string(application) + "; CREATE TABLE t(x BLOB)").c_str());
  for (int i = 0; i < commits; ++i) db.execute("INSERT INTO t VALUES(randomblob(3000))");
}

// A real hot journal: the file and its journal as a writer that died in
// the middle of a large write leaves them (the cache spilt, the journal
// synced, pages of the file already overwritten).
struct Crash {
  std::string database;
  std::string journal;
};

Crash crashDuringAWrite(const ScratchFolder& folder, const std::string& name) {
  SqliteDatabase db(folder.file(name), never);
  db.execute("PRAGMA cache_size=1; BEGIN IMMEDIATE");
  db.execute(kThousandsOfRows);
  Crash crash{folder.read(name), folder.read(name + "-journal")};
  db.execute("ROLLBACK");
  return crash;
}

std::string withChangeCounterRaised(std::string database) {
  // The commit's first step: page 1's change counter (offset 24) goes up.
  database[27] = static_cast<char>(database[27] + 1);
  return database;
}

// The journal with its page 1 record numbered as another page.
std::string withoutPageOne(std::string journal) {
  const std::size_t sector = 512;
  const std::size_t pageSize = 4096;
  for (std::size_t at = sector; at + 4 <= journal.size(); at += pageSize + 8) {
    if (journal.compare(at, 4, std::string("\0\0\0\1", 4)) == 0) journal.replace(at, 4, "\0\0\7\7", 4);
  }
  return journal;
}

// The board's tree with `database` as its history and `journal` beside it.
void putHistory(MemoryFileSystem& fs, const std::string& database, const std::string& journal) {
  fs.addFile("/bbs/mervo/history.db", database);
  fs.addFile("/bbs/mervo/history.db-journal", journal);
  fs.changeDirectory("/bbs");
}

// How refuseForeignJournal() refuses the board's history; none if it does not.
std::optional<RunError> refusalOf(MemoryFileSystem& fs, bool (*isHot)(const std::string&)) {
  return failureOf([&] { refuseForeignJournal(fs, "mervo/history.db", isHot, "/bbs/mervo/history.db"); });
}

bool alwaysHot(const std::string&) {
  return true;
}
bool neverHot(const std::string&) {
  return false;
}

TEST(HistoryJournal, ARealJournalGivesThePageOneItSaved) {
  ScratchFolder folder;
  makeDatabase(folder.file("a.db"), 0x4D52564F, 2);
  const Crash crash = crashDuringAWrite(folder, "a.db");
  MemoryFileSystem fs;
  fs.addFile("/j", crash.journal);
  const JournalFacts facts = readJournal(*fs.openRead("/j"));
  EXPECT_TRUE(facts.isJournal);
  EXPECT_GT(facts.records, 0u);
  EXPECT_EQ(facts.pageSize, 4096u);
  ASSERT_TRUE(facts.savedHeader);
  EXPECT_EQ(facts.savedHeader->substr(0, 16), std::string("SQLite format 3\0", 16));
}

// Another board's journal, copied in with its tree, would give this board
// that board's names: refused before SQLite opens the file. The board's own,
// left by a run that died, is SQLite's to roll back.
TEST(HistoryJournal, AJournalWrittenForAnotherDatabaseIsRefusedAndItsOwnIsLeftToSqlite) {
  ScratchFolder folder;
  makeDatabase(folder.file("a.db"), 0x4D52564F, 2);
  makeDatabase(folder.file("b.db"), 0x4D52564F, 5);  // another board's history, older
  makeDatabase(folder.file("c.db"), 0x1234, 2);      // another program's, as old
  const Crash a = crashDuringAWrite(folder, "a.db");
  const std::string b = folder.read("b.db");
  const std::string other = folder.read("c.db");

  struct Case {
    const char* what;
    std::string database;
    std::string journal;
    bool (*isHot)(const std::string&);
    bool refused;
  } cases[] = {
      {"its own journal", a.database, a.journal, alwaysHot, false},
      {"its own journal, the commit begun", withChangeCounterRaised(a.database), a.journal, alwaysHot, false},
      {"another board's journal", b, a.journal, alwaysHot, true},
      {"another program's journal", other, a.journal, alwaysHot, true},
      {"another board's journal without page 1", b, withoutPageOne(a.journal), alwaysHot, true},
      {"another board's journal SQLite would not copy back", b, a.journal, neverHot, false},
      {"no journal at all, only bytes", b, std::string(8192, 'x'), alwaysHot, false},
      {"an empty journal", b, "", alwaysHot, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs;
    putHistory(fs, c.database, c.journal);
    const auto files = fs.files();
    const auto failure = refusalOf(fs, c.isHot);
    EXPECT_EQ(failure.has_value(), c.refused);
    if (failure) {
      EXPECT_EQ(failure->number(), kPathFileAccessError);
      EXPECT_EQ(failure->facts().path, "mervo/history.db-journal");
      EXPECT_EQ(failure->facts().role, PathRole::HistoryJournal);
      EXPECT_EQ(failure->facts().kind, FailureKind::JournalOfAnotherDatabase);
    }
    EXPECT_EQ(fs.files(), files);
  }
}

// The disk, with the journal owned by another user than the history.
class JournalOfAnotherUser : public MemoryFileSystem {
 public:
  std::optional<FileIdentity> fileIdentity(const std::string& path) override {
    std::optional<FileIdentity> identity = MemoryFileSystem::fileIdentity(path);
    if (identity && path.ends_with("-journal")) identity->owner = 65534;
    return identity;
  }
};

bool notToBeAsked(const std::string&) {
  ADD_FAILURE() << "SQLite was asked";
  return true;
}

// Run as root, SQLite gives any journal it opens to the history's owner:
// another user's is refused before SQLite is asked anything. One with
// nothing to copy back is no one's concern.
TEST(HistoryJournal, AnotherUsersJournalIsRefusedBeforeSqliteIsAsked) {
  ScratchFolder folder;
  makeDatabase(folder.file("a.db"), 0x4D52564F, 2);
  const Crash a = crashDuringAWrite(folder, "a.db");
  std::string neverSynced = a.journal;
  neverSynced.replace(0, 8, 8, '\0');
  struct Case {
    const char* what;
    std::string journal;
    bool refused;
  } cases[] = {
      {"pages to copy back", a.journal, true},
      {"a header never synced", neverSynced, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JournalOfAnotherUser fs;
    putHistory(fs, a.database, c.journal);
    const auto failure = refusalOf(fs, notToBeAsked);
    EXPECT_EQ(failure.has_value(), c.refused);
    if (failure) {
      EXPECT_EQ(failure->facts().role, PathRole::HistoryJournal);
      EXPECT_EQ(failure->facts().kind, FailureKind::JournalOfAnotherUser);
    }
  }
}

}  // namespace
}  // namespace mervo
