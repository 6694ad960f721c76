#include "history/history_schema.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "history/sqlite_database.h"
#include "testing/scratch_folder.h"

namespace mervo {
namespace {

auto never = [] { return false; };

// Figures given in the figures' order.
Figures inOrder(const std::array<std::int32_t, kFigureCount>& values) {
  Figures figures;
  for (Figure figure : kFigures) figures[figure] = values[indexOf(figure)];
  return figures;
}

TEST(HistorySchema, FiguresPackedComeBackAsTheyWent) {
  const std::vector<std::array<std::int32_t, kFigureCount>> cases = {
      {0, 0, 0, 0, 0, 0, 0},
      {1, -1, 63, -64, 64, 127, 128},
      {INT32_MAX, INT32_MIN, 16384, -16385, 2097152, 268435456, -268435457},
      {12345, 7, 0, 999999, 1234567, 42, 28800},
  };
  std::string packed;
  for (const auto& values : cases) {
    const Figures figures = inOrder(values);
    packFigures(figures, packed);
    Figures back{};
    unpackFigures(packed, back);
    EXPECT_EQ(back, figures);
  }
  // Small figures take a byte each.
  packFigures(inOrder({0, 1, 2, 3, 4, 5, 6}), packed);
  EXPECT_EQ(packed.size(), 7u);
}

TEST(HistorySchema, FiguresThatDoNotUnpackAreADamagedFile) {
  std::string whole;
  packFigures(inOrder({300, 1, 2, 3, 4, 5, 70000}), whole);
  const std::vector<std::string> damaged = {
      "",                                                                   // nothing
      whole.substr(0, whole.size() - 1),                                    // cut short
      whole + '\x01',                                                       // a byte too many
      std::string(7, '\x80'),                                               // no varint ends
      std::string("\xFF\xFF\xFF\xFF\xFF\x01", 6) + std::string(6, '\x00'),  // more than 32 bits
  };
  for (const std::string& bytes : damaged) {
    Figures figures{};
    try {
      unpackFigures(bytes, figures);
      ADD_FAILURE() << "unpacked " << bytes.size() << " bytes";
    } catch (const SqliteError& error) {
      EXPECT_EQ(sqliteFault(error.code()), SqliteFault::Corrupt);
    }
  }
}

// Names whose keys share one bucket of the name index.
std::vector<std::string> namesOfOneBucket(std::size_t count) {
  std::map<std::uint64_t, std::vector<std::string>> byBucket;
  for (int i = 0;; ++i) {
    std::string name = "User " + std::to_string(i);
    auto& names = byBucket[nameBucket(nameKey(name, 1))];
    names.push_back(name);
    if (names.size() == count) return names;
  }
}

StoredState state(std::int64_t slot, const std::string& name, std::int32_t calls) {
  return {slot, 0, {name, Figures{{Figure::calls, calls}}}, std::nullopt};
}

std::vector<std::int64_t> slotsNamed(HistoryStore& store, const std::string& name) {
  std::vector<std::int64_t> slots;
  for (const StoredState& found : store.latestNamed(name)) {
    EXPECT_EQ(found.state.name, name);
    slots.push_back(found.slot);
  }
  std::sort(slots.begin(), slots.end());
  return slots;
}

TEST(HistorySchema, TheNameIndexTellsNamesOfOneBucketApartAndFollowsRenames) {
  ScratchFolder folder;
  const std::string path = folder.file("history.db");
  const std::vector<std::string> names = namesOfOneBucket(3);
  const std::string& ann = names[0];
  const std::string& bo = names[1];
  const std::string& cy = names[2];
  HistoryStore store(path, never);
  RunRecord first;
  first.time = 1000;
  // Cy is in two slots: a packed file left the old one past its end.
  first.changed = ChangedStates({state(1, ann, 5), state(2, bo, 7), state(3, cy, 9), state(7, cy, 9)});
  ASSERT_EQ(store.record(first, never), 1);
  EXPECT_EQ(slotsNamed(store, ann), std::vector<std::int64_t>({1}));
  EXPECT_EQ(slotsNamed(store, bo), std::vector<std::int64_t>({2}));
  EXPECT_EQ(slotsNamed(store, cy), std::vector<std::int64_t>({3, 7}));
  EXPECT_TRUE(slotsNamed(store, "Nobody").empty());

  // Bo's record moved to slot 4 and a newcomer took slot 2; slot 7 went.
  RunRecord second;
  second.time = 2000;
  second.changed = ChangedStates({state(2, "Newcomer", 1), state(4, bo, 8), state(7, "", 0)});
  second.renames.add(2, bo, "Newcomer");
  second.renames.add(4, "", bo);
  second.renames.add(7, cy, "");
  second.slotCount = 7;
  ASSERT_EQ(store.record(second, never), 2);
  // The lookups see the changes not yet settled once a walk has read them.
  store.startStates();
  StoredState row;
  while (store.nextState(row)) {
  }
  store.finishStates();
  EXPECT_EQ(slotsNamed(store, ann), std::vector<std::int64_t>({1}));
  EXPECT_EQ(slotsNamed(store, bo), std::vector<std::int64_t>({4}));
  EXPECT_EQ(slotsNamed(store, cy), std::vector<std::int64_t>({3}));
  EXPECT_EQ(slotsNamed(store, "Newcomer"), std::vector<std::int64_t>({2}));
  EXPECT_EQ(store.latestNamed(bo).front().state.figures[Figure::calls], 8);

  // The index is rebuilt from the latest states as it was kept.
  SqliteDatabase raw(path, never);
  const std::string before = raw.text("SELECT group_concat(hex(bucket) || hex(slots), ',') FROM slot_name");
  {
    SqliteTransaction rebuilding(raw);
    raw.execute("DELETE FROM slot_name");
    // Slot 2's latest state, and slot 4's, are still changes of run 2.
    raw.execute(
        "INSERT OR REPLACE INTO slot_latest(slot, run, name, figures) SELECT slot, run, name, figures"
        " FROM slot_change");
    indexNames(raw);
    rebuilding.commit();
  }
  EXPECT_EQ(raw.text("SELECT group_concat(hex(bucket) || hex(slots), ',') FROM slot_name"), before);
}

// Schema 2 as the history wrote it: its older states keyed by (to_run, slot).
constexpr const char* kVersionTwo = R"(
CREATE TABLE run(id INTEGER PRIMARY KEY, time INTEGER NOT NULL, calls_gained INTEGER NOT NULL,
  zone TEXT NOT NULL DEFAULT '');
CREATE TABLE slot_latest(slot INTEGER PRIMARY KEY, run INTEGER NOT NULL, name BLOB NOT NULL,
  figures BLOB NOT NULL, last_seen INTEGER);
CREATE TABLE slot_change(run INTEGER NOT NULL, slot INTEGER NOT NULL, name BLOB NOT NULL,
  figures BLOB NOT NULL, last_seen INTEGER, PRIMARY KEY(run, slot)) WITHOUT ROWID;
CREATE TABLE slot_name(bucket INTEGER PRIMARY KEY, slots BLOB NOT NULL);
CREATE TABLE list_rank(period TEXT NOT NULL, list TEXT NOT NULL, rank INTEGER NOT NULL, run INTEGER NOT NULL,
  slot INTEGER NOT NULL, name BLOB NOT NULL, PRIMARY KEY(period, list, rank)) WITHOUT ROWID;
CREATE TABLE board_total(id INTEGER PRIMARY KEY CHECK(id = 1), first_run INTEGER NOT NULL,
  calls INTEGER NOT NULL, ul_files INTEGER NOT NULL, dl_files INTEGER NOT NULL, ul_kbytes INTEGER NOT NULL,
  dl_kbytes INTEGER NOT NULL, lists_device INTEGER NOT NULL DEFAULT 0, lists_inode INTEGER NOT NULL DEFAULT 0);
CREATE TABLE board_record(kind TEXT PRIMARY KEY, value INTEGER NOT NULL, date TEXT NOT NULL, name BLOB);
CREATE TABLE slot_state(to_run INTEGER NOT NULL, slot INTEGER NOT NULL, from_run INTEGER NOT NULL,
  name BLOB NOT NULL, calls INTEGER NOT NULL, ul_files INTEGER NOT NULL, dl_files INTEGER NOT NULL,
  ul_kbytes INTEGER NOT NULL, dl_kbytes INTEGER NOT NULL, messages INTEGER NOT NULL, cps INTEGER NOT NULL,
  PRIMARY KEY(to_run, slot)) WITHOUT ROWID;
INSERT INTO run VALUES(1, 1000, 0, ''), (2, 2000, 4, ''), (3, 3000, 6, '');
INSERT INTO board_total VALUES(1, 1000, 10, 0, 0, 0, 0, 0, 0);
INSERT INTO list_rank VALUES('week', 'topcall', 1, 3, 1, x'416E6E');
-- Ann: 5 calls at run 1, 9 at run 2, 15 at run 3; Bo: 7 from run 1 until run 3.
INSERT INTO slot_state VALUES(2, 1, 1, x'416E6E', 5, 1, 2, 3, 4, 6, 2400), (3, 1, 2, x'416E6E', 9, 0, 0, 0, 0, 0, 0),
  (3, 2, 1, x'426F', 7, 0, 0, 0, 0, 0, -3);
PRAGMA application_id=1297241679; PRAGMA user_version=2;
)";

void makeVersionTwo(const std::string& path, bool withDayCallers) {
  SqliteDatabase db(path, never);
  db.execute(kVersionTwo);
  if (withDayCallers)
    db.execute("CREATE TABLE day_caller(name BLOB PRIMARY KEY, calls INTEGER NOT NULL) WITHOUT ROWID");
  SqliteStatement latest(db, "INSERT INTO slot_latest VALUES(?1, ?2, ?3, ?4, NULL)");
  std::string packed;
  packFigures(Figures{{Figure::calls, 15}}, packed);
  latest.bind(1, 1).bind(2, 3).bind(3, std::string_view("Ann")).bind(4, packed).run();
  packFigures(Figures{{Figure::calls, 10}}, packed);
  latest.bind(1, 2).bind(2, 3).bind(3, std::string_view("Bo")).bind(4, packed).run();
}

TEST(HistorySchema, AVersionTwoFileIsUpgradedInPlaceWithItsOlderStates) {
  for (const bool withDayCallers : {true, false}) {
    SCOPED_TRACE(withDayCallers ? "with the day's callers" : "made before the day's callers were kept");
    ScratchFolder folder;
    const std::string path = folder.file("history.db");
    makeVersionTwo(path, withDayCallers);
    {
      HistoryStore store(path, never);
      EXPECT_EQ(store.runs().size(), 3u);
      EXPECT_EQ(store.totals()->gained[Figure::calls], 10);
      ASSERT_EQ(store.lastRanks().size(), 1u);
      // Ann's and Bo's states of run 1, Ann's of run 2, every figure intact.
      const PastStates atOne = store.pastStates({1});
      ASSERT_EQ(atOne.size(), 2u);
      SlotState held;
      atOne.stateOf(0, held);
      EXPECT_EQ(held.name, "Ann");
      EXPECT_EQ(held.figures, inOrder({5, 1, 2, 3, 4, 6, 2400}));
      EXPECT_FALSE(atOne.heldAt(0, 2));
      atOne.stateOf(1, held);
      EXPECT_EQ(held.name, "Bo");
      EXPECT_EQ(held.figures[Figure::cps], -3);
      EXPECT_TRUE(atOne.heldAt(1, 2));
      const PastStates atTwo = store.pastStates({2});
      ASSERT_EQ(atTwo.size(), 2u);
      atTwo.stateOf(0, held);
      EXPECT_EQ(held.figures[Figure::calls], 9);
      EXPECT_EQ(store.dayCallers().size(), 0u);
    }
    SqliteDatabase raw(path, never);
    EXPECT_EQ(raw.integer("PRAGMA user_version"), kHistorySchemaVersion);
    EXPECT_EQ(raw.text("SELECT group_concat(name) FROM pragma_index_xinfo('sqlite_autoindex_slot_state_1')"
                       " WHERE key"),
              "to_run,from_run,slot");
    EXPECT_EQ(raw.integer("SELECT count(*) FROM sqlite_schema WHERE name = 'slot_state_2'"), 0);
    EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
  }
}

// The upgrade is one transaction: one that cannot go through leaves the
// file of schema 2 as it was.
TEST(HistorySchema, AVersionTwoFileThatCannotBeUpgradedIsLeftAsItWas) {
  ScratchFolder folder;
  const std::string path = folder.file("history.db");
  makeVersionTwo(path, false);
  {
    SqliteDatabase raw(path, never);
    raw.execute("CREATE TABLE slot_state_2(x)");  // in the way of the old states' new name
  }
  const std::string before = folder.read("history.db");
  EXPECT_THROW(HistoryStore(path, never), SqliteError);
  EXPECT_EQ(folder.read("history.db"), before);
}

}  // namespace
}  // namespace mervo
