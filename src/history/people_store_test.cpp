#include "history/people_store.h"

#include <gtest/gtest.h>

#include <string>

#include "history/history_schema.h"
#include "history/history_store.h"
#include "testing/scratch_folder.h"

namespace mervo {
namespace {

TEST(PeopleStore, TheBookAndTheDaysCallersComeBackAsWrittenAndANewDayStartsAfresh) {
  ScratchFolder folder;
  SqliteDatabase db(folder.file("history.db"), [] { return false; });
  createHistorySchema(db);
  EXPECT_EQ(readRecordBook(db), RecordBook{});
  EXPECT_TRUE(readDayCallers(db).empty());

  RecordBook book;
  book.bestDay = RecordMark{12, {2027, 2, 13}, ""};
  book.bestWeek = RecordMark{40, {2027, 2, 8}, ""};
  book.dayHolder = RecordMark{7, {2027, 2, 13}, std::string("B\x94rje", 5)};
  book.thisDay = RecordMark{3, {2027, 2, 14}, ""};
  writePeople(db, {book, true, {{"Ann", 2}, {std::string("B\x94rje", 5), 1}}});
  EXPECT_EQ(readRecordBook(db), book);

  // The same day: the day's callers are kept beside the run's, and each
  // record written anew.
  book.bestMonth = RecordMark{55, {2027, 2, 1}, ""};
  writePeople(db, {book, false, {{"Ann", 5}, {"Cy", 1}}});
  EXPECT_EQ(readRecordBook(db), book);
  EXPECT_EQ(readDayCallers(db), (DayCallers{{"Ann", 5}, {std::string("B\x94rje", 5), 1}, {"Cy", 1}}));
  writePeople(db, {book, true, {{"Dee", 4}}});
  EXPECT_EQ(readDayCallers(db), (DayCallers{{"Dee", 4}}));

  // A row edited by hand into a date the history never writes is no record.
  db.execute(
      "UPDATE board_record SET date = '2027-02-30' WHERE kind = 'week';"
      "UPDATE board_record SET date = 'yesterday' WHERE kind = 'day';"
      "INSERT INTO board_record(kind, value, date, name) VALUES('fortnight', 9, '2027-02-01', x'')");
  const RecordBook read = readRecordBook(db);
  EXPECT_FALSE(read.bestWeek);
  EXPECT_FALSE(read.bestDay);
  EXPECT_EQ(read.bestMonth, book.bestMonth);
  EXPECT_EQ(read.dayHolder, book.dayHolder);
}

// A large board's day has callers by the thousand, written many to a
// statement: every count of them comes back whole, one a statement's rows
// short or over as much as a round number, and a caller of the day before
// takes the count of the run.
TEST(PeopleStore, EveryDaysCallerComesBackHoweverManyThereAre) {
  for (const int callers : {1, 63, 64, 65, 128, 1000}) {
    SCOPED_TRACE(callers);
    ScratchFolder folder;
    SqliteDatabase db(folder.file("history.db"), [] { return false; });
    createHistorySchema(db);
    writePeople(db, {RecordBook{}, true, {{"User1", 9}, {"Gone", 2}}});
    DayCallers day;
    for (int i = 1; i <= callers; ++i) day.emplace("User" + std::to_string(i), i);
    writePeople(db, {RecordBook{}, false, day});
    day.emplace("Gone", 2);
    EXPECT_EQ(readDayCallers(db), day);
  }
}

// A file of this schema made before the day's callers were kept gets their
// table when it is opened, its history intact.
TEST(PeopleStore, AHistoryWithoutTheDaysCallersGetsTheirTable) {
  ScratchFolder folder;
  const std::string path = folder.file("history.db");
  {
    HistoryStore store(path, [] { return false; });
  }
  {
    SqliteDatabase db(path, [] { return false; });
    db.execute("DROP TABLE day_caller");
    EXPECT_FALSE(historySchemaComplete(db));
  }
  HistoryStore store(path, [] { return false; });
  EXPECT_TRUE(store.dayCallers().empty());
  SqliteDatabase db(path, [] { return false; });
  EXPECT_TRUE(historySchemaComplete(db));
  EXPECT_EQ(db.integer("PRAGMA user_version"), kHistorySchemaVersion);
}

}  // namespace
}  // namespace mervo
