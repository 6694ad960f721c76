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

}  // namespace
}  // namespace mervo
