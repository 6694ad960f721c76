#include "history/history_store.h"

#include <gtest/gtest.h>

#include "history/sqlite_database.h"
#include "testing/scratch_folder.h"

namespace mervo {
namespace {

auto never = [] { return false; };

StoredState state(std::int64_t slot, const char* name, std::int32_t calls, std::int32_t cps = 0) {
  return {slot, 0, {name, {{Figure::calls, calls}, {Figure::cps, cps}}}};
}

std::vector<StoredState> walk(HistoryStore& store) {
  std::vector<StoredState> rows;
  store.startStates();
  StoredState row;
  while (store.nextState(row)) rows.push_back(row);
  store.finishStates();
  return rows;
}

TEST(HistoryStore, ANewFileSaysWhatItIsAndKeepsWhatRunsRecord) {
  ScratchFolder folder;
  const std::string path = folder.file("history.db");
  {
    HistoryStore store(path, never);
    EXPECT_TRUE(store.runs().empty());
    RunRecord first{1000, 0, {state(1, "Ann", 5), state(2, "Bo", 7)}, {{"all", "topcall", 1, 2, "Bo"}}, 0};
    EXPECT_EQ(store.record(first, never), 1);
    RunRecord second{
        2000, 3, {state(2, "Bo", 10)}, {{"all", "topcall", 1, 2, "Bo"}, {"week", "topcall", 1, 2, "Bo"}}, 0};
    EXPECT_EQ(store.record(second, never), 2);
  }
  SqliteDatabase raw(path, never);
  EXPECT_EQ(raw.integer("PRAGMA application_id"), kHistoryApplicationId);
  EXPECT_EQ(raw.integer("PRAGMA user_version"), kHistorySchemaVersion);

  HistoryStore again(path, never);
  const auto runs = again.runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].time, 2000);
  const auto rows = walk(again);
  ASSERT_EQ(rows.size(), 3u);  // slot 1 once, slot 2 at both runs, in slot then run order
  EXPECT_EQ(rows[0].slot, 1);
  EXPECT_EQ(rows[1].slot, 2);
  EXPECT_EQ(rows[1].run, 1);
  EXPECT_EQ(rows[2].run, 2);
  EXPECT_EQ(rows[2].state.figures[Figure::calls], 10);
  const auto ranks = again.lastRanks();  // only the last run's
  ASSERT_EQ(ranks.size(), 2u);
  EXPECT_EQ(ranks[1].period, "week");
  const auto calls = again.runsSince(1500);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].callsGained, 3);
}

TEST(HistoryStore, RefusesFilesThatAreNoMervoHistoryAndLeavesThemAlone) {
  struct Case {
    const char* what;
    std::function<void(const ScratchFolder&)> make;
    HistoryFileFault fault;
  };
  const Case cases[] = {
      {"garbage", [](const ScratchFolder& f) { f.write("history.db", std::string(4096, 'x')); },
       HistoryFileFault::NotADatabase},
      {"another program's database",
       [](const ScratchFolder& f) {
         SqliteDatabase other(f.file("history.db"), never);
         other.execute("CREATE TABLE mail(id INTEGER)");
       },
       HistoryFileFault::AnotherProgram},
      {"another program's marked database",
       [](const ScratchFolder& f) {
         SqliteDatabase other(f.file("history.db"), never);
         other.execute("PRAGMA application_id=1234");
       },
       HistoryFileFault::AnotherProgram},
      {"a newer schema",
       [](const ScratchFolder& f) {
         { HistoryStore made(f.file("history.db"), never); }
         SqliteDatabase raw(f.file("history.db"), never);
         raw.execute("PRAGMA user_version=2");
       },
       HistoryFileFault::NewerSchema},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    c.make(folder);
    const std::string before = folder.read("history.db");
    try {
      HistoryStore store(folder.file("history.db"), never);
      ADD_FAILURE() << "opened";
    } catch (const HistoryFileRefused& refused) {
      EXPECT_EQ(refused.fault(), c.fault);
    }
    EXPECT_EQ(folder.read("history.db"), before);
  }
}

TEST(HistoryStore, ARecordingInterruptedLeavesTheLastGoodState) {
  ScratchFolder folder;
  HistoryStore store(folder.file("history.db"), never);
  store.record({1000, 0, {state(1, "Ann", 5)}, {}, 0}, never);
  std::vector<StoredState> many;
  for (int slot = 1; slot <= 10000; ++slot) many.push_back(state(slot, "Someone", slot));
  EXPECT_EQ(store.record({2000, 0, ChangedStates(many), {}, 0}, [] { return true; }), std::nullopt);
  EXPECT_EQ(store.runs().size(), 1u);
  EXPECT_EQ(walk(store).size(), 1u);
}

TEST(HistoryStore, StatesNoPeriodCanReachGoAndTheStateAtTheOldestKeptRunStays) {
  ScratchFolder folder;
  HistoryStore store(folder.file("history.db"), never);
  // Slot 1 changes every run, slot 2 only at the first.
  for (int day = 0; day < 5; ++day) {
    std::vector<StoredState> changed = {state(1, "Ann", day + 1)};
    if (day == 0) changed.push_back(state(2, "Bo", 9));
    // Keep what a period starting on day 2 needs, folding at once.
    store.record({day * 100, 0, ChangedStates(changed), {}, 250, true}, never);
  }
  const auto runs = store.runs();
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.front().time, 200);  // the latest run at or before 250
  const auto rows = walk(store);
  std::vector<std::pair<std::int64_t, std::int32_t>> kept;
  for (const StoredState& row : rows) kept.push_back({row.slot, row.state.figures[Figure::calls]});
  const std::vector<std::pair<std::int64_t, std::int32_t>> expected = {{1, 3}, {1, 4}, {1, 5}, {2, 9}};
  EXPECT_EQ(kept, expected);
}

TEST(HistoryStore, AFirstRunsStreamedStatesCountOnlyWhenTheRunIsRecorded) {
  // More states than the scan hands over at a time, so that several
  // batches are in the file before the run is recorded.
  constexpr int kStates = 10000;
  enum class End { Recorded, RecordingInterrupted, StoreClosed, StartedAgain };
  struct Case {
    const char* what;
    End end;
    std::size_t runs;
    std::size_t states;
  };
  const Case cases[] = {
      {"recorded", End::Recorded, 1, kStates + 1},
      {"recording interrupted", End::RecordingInterrupted, 0, 0},
      {"the run failed before recording", End::StoreClosed, 0, 0},
      {"the pass started again", End::StartedAgain, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    {
      HistoryStore store(folder.file("history.db"), never);
      store.startStreaming(1000);
      for (int slot = 1; slot <= kStates; ++slot)
        store.streamState(slot, {"Someone", {{Figure::calls, slot}}});
      // A state the scan could not know of until its end, recorded with the run.
      RunRecord run{1000, 5, {state(kStates + 1, "Last", 1)}, {{"all", "topcall", 1, 1, "Someone"}}, 0};
      if (c.end == End::Recorded) {
        EXPECT_EQ(store.record(run, never), 1);
      }
      if (c.end == End::RecordingInterrupted) {
        EXPECT_EQ(store.record(run, [] { return true; }), std::nullopt);
      }
      if (c.end == End::StartedAgain) {
        store.startStreaming(1000);
        store.streamState(7, {"Again", {{Figure::calls, 3}}});
        EXPECT_EQ(store.record(run, never), 1);
      }
    }
    HistoryStore again(folder.file("history.db"), never);
    EXPECT_EQ(again.runs().size(), c.runs);
    const auto rows = walk(again);
    ASSERT_EQ(rows.size(), c.states);
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].slot, rows[i].slot);
    if (c.end == End::Recorded) {
      EXPECT_EQ(rows[41].state.name, "Someone");
      EXPECT_EQ(rows[41].state.figures[Figure::calls], 42);
      EXPECT_EQ(rows.back().state.name, "Last");
      EXPECT_EQ(again.runsSince(0).front().callsGained, 5);  // as record() was told
      EXPECT_EQ(again.lastRanks().size(), 1u);
    }
    if (c.end == End::StartedAgain) {
      EXPECT_EQ(rows.front().state.name, "Again");
    }
    // Whatever came before, the store records the next run.
    EXPECT_TRUE(again.record({2000, 0, {state(1, "Ann", 5)}, {}, 0}, never));
  }
}

}  // namespace
}  // namespace mervo
