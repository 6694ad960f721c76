// The older states the periods' baselines held, as the store reads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "history/history_store.h"
#include "testing/scratch_folder.h"

namespace mervo {
namespace {

auto never = [] { return false; };

// Runs 1 to 6; each slot's calls at a run are the run it took them at
// times ten, plus the slot:
//   slot 1 Ann  changes at runs 2, 4 and 6
//   slot 2 Bo   changes at run 5
//   slot 3 Cy   never changes
//   slot 4 Di   changes at run 3
//   slot 5 Ed   comes at run 2, changes at run 3
const std::map<int, std::vector<std::int64_t>> kChangesBySlot = {
    {1, {1, 2, 4, 6}}, {2, {1, 5}}, {3, {1}}, {4, {1, 3}}, {5, {2, 3}}};
const char* const kNames[] = {"", "Ann", "Bo", "Cy", "Di", "Ed"};
constexpr std::int64_t kRuns = 6;

StoredState stateAt(int slot, std::int64_t run) {
  return {
      slot, run, {kNames[slot], {{Figure::calls, static_cast<std::int32_t>(run * 10 + slot)}}}, std::nullopt};
}

void recordTheRuns(HistoryStore& store) {
  std::map<int, std::int64_t> heldFrom;
  for (std::int64_t run = 1; run <= kRuns; ++run) {
    std::vector<StoredState> changed;
    std::vector<StoredState> replaced;
    for (const auto& [slot, runs] : kChangesBySlot) {
      if (std::find(runs.begin(), runs.end(), run) == runs.end()) continue;
      StoredState now = stateAt(slot, run);
      now.run = 0;
      changed.push_back(now);
      if (heldFrom.count(slot)) replaced.push_back(stateAt(slot, heldFrom[slot]));
      heldFrom[slot] = run;
    }
    RunRecord record;
    record.time = run * 3600;
    record.changed = ChangedStates(changed);
    record.replaced = ChangedStates(replaced);
    record.slotCount = 5;
    ASSERT_EQ(store.record(record, never), run);
  }
}

using Held = std::tuple<std::int64_t, std::int64_t, std::int64_t>;  // slot, from run, to run

TEST(HistoryStorePast, ReadsEachStateABaselineHeldOnceInSlotOrder) {
  ScratchFolder folder;
  HistoryStore store(folder.file("history.db"), never);
  recordTheRuns(store);
  struct Case {
    std::vector<std::int64_t> baselines;
    std::vector<Held> held;
  };
  const Case cases[] = {
      {{}, {}},
      {{1}, {{1, 1, 2}, {2, 1, 5}, {4, 1, 3}}},
      // Ed's first state began at run 2: held from it on.
      {{2}, {{1, 2, 4}, {2, 1, 5}, {4, 1, 3}, {5, 2, 3}}},
      // Di's and Ed's states ended at run 3: not held at it.
      {{3}, {{1, 2, 4}, {2, 1, 5}}},
      // Bo's state, held at both, comes once; a slot's states by the run
      // that ended them.
      {{1, 3}, {{1, 1, 2}, {1, 2, 4}, {2, 1, 5}, {4, 1, 3}}},
      {{3, 1, 3}, {{1, 1, 2}, {1, 2, 4}, {2, 1, 5}, {4, 1, 3}}},
      {{2, 4, 5}, {{1, 2, 4}, {1, 4, 6}, {2, 1, 5}, {4, 1, 3}, {5, 2, 3}}},
      {{5}, {{1, 4, 6}}},
      // The last run's states are the latest, no older ones.
      {{6}, {}},
      {{1, 2, 3, 4, 5, 6}, {{1, 1, 2}, {1, 2, 4}, {1, 4, 6}, {2, 1, 5}, {4, 1, 3}, {5, 2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.baselines));
    const PastStates past = store.pastStates(c.baselines);
    std::vector<Held> held;
    for (std::size_t i = 0; i < past.size(); ++i) {
      std::int64_t from = 0;
      std::int64_t to = 0;
      for (std::int64_t run = 1; run <= kRuns + 1; ++run) {
        if (past.heldAt(i, run) && from == 0) from = run;
        if (!past.heldAt(i, run) && from != 0 && to == 0) to = run;
      }
      held.emplace_back(past.slot(i), from, to);
      // The state itself, as it was recorded.
      SlotState state;
      past.stateOf(i, state);
      EXPECT_EQ(state.name, kNames[past.slot(i)]);
      EXPECT_EQ(state.figures[Figure::calls], from * 10 + past.slot(i));
    }
    EXPECT_EQ(held, c.held);
  }
}

}  // namespace
}  // namespace mervo
