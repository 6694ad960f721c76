#include "history/history_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "history/sqlite_database.h"
#include "testing/scratch_folder.h"

namespace mervo {
namespace {

auto never = [] { return false; };

StoredState state(std::int64_t slot, const char* name, std::int32_t calls, std::int32_t cps = 0) {
  return {slot, 0, {name, {{Figure::calls, calls}, {Figure::cps, cps}}}, std::nullopt};
}

RunRecord runAt(std::int64_t time, std::vector<StoredState> changed, std::vector<StoredState> replaced = {},
                std::int64_t keepFrom = 0) {
  RunRecord run;
  run.time = time;
  run.changed = ChangedStates(changed);
  run.replaced = ChangedStates(replaced);
  run.keepFrom = keepFrom;
  return run;
}

std::vector<StoredState> walk(HistoryStore& store) {
  std::vector<StoredState> rows;
  store.startStates();
  // One row serves the whole loop: nextState() swaps its contents with the batch, so push_back
  // must copy it before the next call.
  StoredState row;
  while (store.nextState(row)) rows.push_back(row);
  // Stops the reading thread and closes the cursors, after which the store takes other calls
  // again.
  store.finishStates();
  return rows;
}

TEST(HistoryStore, ANewFileSaysWhatItIsAndKeepsWhatRunsRecord) {
  ScratchFolder folder;
  const std::string path = folder.file("history.db");
  {
    HistoryStore store(path, never);
    EXPECT_TRUE(store.runs().empty());
    EXPECT_FALSE(store.totals().has_value());
    RunRecord first = runAt(1000, {state(1, "Ann", 5), state(2, "Bo", 7)});
    first.ranks = {{"all", "topcall", 1, 2, "Bo"}};
    first.zone = "Europe/Berlin";
    EXPECT_EQ(store.record(first, never), 1);
    StoredState bo = state(2, "Bo", 10);
    bo.lastSeen = 2000;
    StoredState boBefore = state(2, "Bo", 7);
    boBefore.run = 1;
    RunRecord second = runAt(2000, {bo}, {boBefore});
    second.callsGained = 3;
    second.gained[Figure::calls] = 3;
    second.ranks = {{"all", "topcall", 1, 2, "Bo"}, {"week", "topcall", 1, 2, "Bo"}};
    EXPECT_EQ(store.record(second, never), 2);
  }
  SqliteDatabase raw(path, never);
  EXPECT_EQ(raw.integer("PRAGMA application_id"), kHistoryApplicationId);
  EXPECT_EQ(raw.integer("PRAGMA user_version"), kHistorySchemaVersion);
  // Words are TEXT, so that a SysOp's quoted word finds them.
  EXPECT_EQ(raw.integer("SELECT count(*) FROM list_rank WHERE period = 'week'"), 1);
  EXPECT_EQ(raw.integer("SELECT count(*) FROM run WHERE zone = 'Europe/Berlin'"), 1);

  HistoryStore again(path, never);
  const auto runs = again.runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].time, 2000);
  EXPECT_EQ(runs[0].zone, "Europe/Berlin");
  const auto rows = walk(again);  // each slot's latest state, in slot order
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].slot, 1);
  EXPECT_EQ(rows[0].run, 1);
  EXPECT_EQ(rows[1].run, 2);
  EXPECT_EQ(rows[1].state.figures[Figure::calls], 10);
  EXPECT_EQ(rows[1].lastSeen, 2000);
  EXPECT_EQ(again.lastSeenOf({2})[2], 2000);
  EXPECT_EQ(again.lastSeenOf({1})[1], std::nullopt);
  // Run 1's state of Bo is kept for a period that counts from it.
  const PastStates past = again.pastStates({1});
  ASSERT_EQ(past.size(), 1u);
  EXPECT_EQ(past.slot(0), 2);
  EXPECT_TRUE(past.heldAt(0, 1));
  EXPECT_FALSE(past.heldAt(0, 2));
  EXPECT_EQ(again.pastStates({2}).size(), 0u);
  const auto named = again.latestNamed("Bo");
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].slot, 2);
  EXPECT_EQ(named[0].state.figures[Figure::calls], 10);  // the change of run 2, not yet settled
  EXPECT_TRUE(again.latestNamed("Cy").empty());
  const auto ranks = again.lastRanks();  // only the last run's
  ASSERT_EQ(ranks.size(), 2u);
  EXPECT_EQ(ranks[1].period, "week");
  const auto calls = again.runsSince(1500);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].callsGained, 3);
  const auto totals = again.totals();
  ASSERT_TRUE(totals.has_value());
  EXPECT_EQ(totals->firstRun, 1000);
  EXPECT_EQ(totals->gained[Figure::calls], 3);
}

// Schema 1 as the history wrote it: every state from its run on, words as blobs.
void makeVersionOne(const std::string& path) {
  SqliteDatabase db(path, never);
  db.execute(R"(
CREATE TABLE run(id INTEGER PRIMARY KEY, time INTEGER NOT NULL, calls_gained INTEGER NOT NULL);
CREATE TABLE slot_state(slot INTEGER NOT NULL, run INTEGER NOT NULL, name BLOB NOT NULL,
  calls INTEGER NOT NULL, ul_files INTEGER NOT NULL, dl_files INTEGER NOT NULL, ul_kbytes INTEGER NOT NULL,
  dl_kbytes INTEGER NOT NULL, messages INTEGER NOT NULL, cps INTEGER NOT NULL,
  PRIMARY KEY(run, slot)) WITHOUT ROWID;
CREATE TABLE list_rank(period TEXT NOT NULL, list TEXT NOT NULL, rank INTEGER NOT NULL, run INTEGER NOT NULL,
  slot INTEGER NOT NULL, name BLOB NOT NULL, PRIMARY KEY(period, list, rank)) WITHOUT ROWID;
INSERT INTO run VALUES(1, 1000, 0), (2, 2000, 0), (3, 3000, 3);
INSERT INTO slot_state VALUES(1, 1, x'416E6E', 5, 0, 0, 0, 0, 0, 0), (2, 1, x'426F', 7, 0, 0, 0, 0, 0, 0),
  (1, 3, x'416E6E', 8, 0, 0, 0, 0, 0, 0), (3, 2, x'4379', 1, 0, 0, 0, 0, 0, 0);
INSERT INTO list_rank VALUES(x'7765656B', x'746F7063616C6C', 1, 3, 1, x'416E6E');
PRAGMA application_id=1297241679; PRAGMA user_version=1;
)");
}

TEST(HistoryStore, AVersionOneFileIsUpgradedInPlaceWithItsHistory) {
  ScratchFolder folder;
  const std::string path = folder.file("history.db");
  makeVersionOne(path);
  {
    HistoryStore store(path, never);
    const auto runs = store.runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2].time, 3000);
    std::vector<std::pair<std::int64_t, std::int32_t>> latest;
    for (const StoredState& row : walk(store)) latest.push_back({row.run, row.state.figures[Figure::calls]});
    EXPECT_EQ(latest, (std::vector<std::pair<std::int64_t, std::int32_t>>{{3, 8}, {1, 7}, {2, 1}}));
    // Ann's 5 of run 1 held until run 3 changed it.
    const PastStates past = store.pastStates({2});
    ASSERT_EQ(past.size(), 1u);
    EXPECT_TRUE(past.heldAt(0, 1));
    EXPECT_FALSE(past.heldAt(0, 3));
    EXPECT_EQ(store.lastSeenOf({1, 2})[1], 3000);  // Ann's calls rose at run 3
    EXPECT_EQ(store.lastSeenOf({1, 2})[2], std::nullopt);
    EXPECT_EQ(store.latestNamed("Cy").size(), 1u);
    EXPECT_EQ(store.totals()->gained[Figure::calls], 3);
    EXPECT_EQ(store.totals()->firstRun, 1000);
    ASSERT_EQ(store.lastRanks().size(), 1u);
    EXPECT_EQ(store.lastRanks()[0].period, "week");
  }
  SqliteDatabase raw(path, never);
  EXPECT_EQ(raw.integer("PRAGMA user_version"), kHistorySchemaVersion);
  EXPECT_EQ(raw.integer("SELECT count(*) FROM list_rank WHERE period = 'week' AND list = 'topcall'"), 1);
  EXPECT_EQ(raw.integer(
                "SELECT count(*) FROM sqlite_schema WHERE name IN ('run_1', 'slot_state_1', 'list_rank_1')"),
            0);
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
         raw.execute(("PRAGMA user_version=" + std::to_string(kHistorySchemaVersion + 1)).c_str());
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

// A table a SysOp dropped is found as the file is opened, before the run
// writes anything, whichever table it is (but the day's callers, which a
// file of this schema made before they were kept is given when opened).
TEST(HistoryStore, ADroppedTableIsFoundWhenTheFileIsOpened) {
  for (const char* table : {"run", "slot_latest", "slot_change", "slot_name", "list_rank", "board_total",
                            "board_record", "slot_state"}) {
    SCOPED_TRACE(table);
    ScratchFolder folder;
    { HistoryStore made(folder.file("history.db"), never); }
    {
      SqliteDatabase raw(folder.file("history.db"), never);
      raw.execute((std::string("DROP TABLE ") + table).c_str());
    }
    try {
      HistoryStore store(folder.file("history.db"), never);
      ADD_FAILURE() << "opened";
    } catch (const SqliteError& error) {
      EXPECT_EQ(sqliteFault(error.code()), SqliteFault::NotAsWritten);
    }
  }
}

TEST(HistoryStore, ARecordingInterruptedLeavesTheLastGoodState) {
  ScratchFolder folder;
  HistoryStore store(folder.file("history.db"), never);
  store.record(runAt(1000, {state(1, "Ann", 5)}), never);
  std::vector<StoredState> many;
  for (int slot = 1; slot <= 10000; ++slot) many.push_back(state(slot, "Someone", slot));
  EXPECT_EQ(store.record(runAt(2000, many), [] { return true; }), std::nullopt);
  EXPECT_EQ(store.runs().size(), 1u);
  EXPECT_EQ(walk(store).size(), 1u);
}

// Slot 1 changes at every run, slot 2 only at run 3; the runs are 1 to
// `runs`, an hour apart, and run `keep` is the oldest a period still counts
// from. The runs before it go and so do the states no run from it on held;
// the state at it stays, exactly.
TEST(HistoryStore, FoldingKeepsTheRunAPeriodCountsFromAndWhatItHeld) {
  struct Case {
    int runs;
    int keep;
  };
  // Six, seven and eight runs before the one kept, and none.
  const Case cases[] = {{10, 7}, {10, 8}, {10, 9}, {10, 1}, {3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.runs << " runs, keeping from " << c.keep);
    ScratchFolder folder;
    HistoryStore store(folder.file("history.db"), never);
    for (int run = 1; run <= c.runs; ++run) {
      std::vector<StoredState> changed = {state(1, "Ann", run)};
      std::vector<StoredState> replaced;
      if (run > 1) {
        replaced.push_back(state(1, "Ann", run - 1));
        replaced.back().run = run - 1;
      }
      if (run == 1) changed.push_back(state(2, "Bo", 9));
      if (run == 3) {
        changed.push_back(state(2, "Bo", 12));
        replaced.push_back(state(2, "Bo", 9));
        replaced.back().run = 1;
      }
      store.record(runAt(run * 3600, changed, replaced, run == c.runs ? c.keep : 0), never);
    }
    const auto runs = store.runs();
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(c.runs - c.keep + 1));
    EXPECT_EQ(runs.front().id, c.keep);
    // The state at the kept run, for each slot, and nothing older.
    const PastStates past = store.pastStates({c.keep});
    std::map<std::int64_t, std::int32_t> calls;
    for (const StoredState& row : walk(store)) {
      if (row.run <= c.keep) calls[row.slot] = row.state.figures[Figure::calls];
    }
    for (std::size_t i = 0; i < past.size(); ++i) {
      SlotState held;
      past.stateOf(i, held);
      if (past.heldAt(i, c.keep)) calls[past.slot(i)] = held.figures[Figure::calls];
    }
    EXPECT_EQ(calls[1], c.keep);
    EXPECT_EQ(calls[2], c.keep >= 3 ? 12 : 9);
    SqliteDatabase raw(folder.file("history.db"), never);
    EXPECT_EQ(raw.integer("SELECT count(*) FROM slot_state WHERE to_run <= (SELECT min(id) FROM run)"), 0);
  }
}

TEST(HistoryStore, RunsDatedAheadFoldIntoTheRunBeingMade) {
  ScratchFolder folder;
  HistoryStore store(folder.file("history.db"), never);
  store.record(runAt(1000, {state(1, "Ann", 5), state(2, "Bo", 1)}), never);
  // Run 2 came from a clock far ahead; Ann called before it, and again.
  StoredState ann5 = state(1, "Ann", 5);
  ann5.run = 1;
  RunRecord ahead = runAt(4000000000, {state(1, "Ann", 7)}, {ann5});
  ahead.callsGained = 2;
  store.record(ahead, never);
  StoredState ann7 = state(1, "Ann", 7);
  ann7.run = 2;
  // Run 3 is made at the right time: Ann's state of run 2 is gone, the
  // one of run 1 is held until run 3.
  RunRecord now = runAt(2000, {state(1, "Ann", 8)});
  now.foldFrom = 2;
  now.callsGained = 3;
  EXPECT_EQ(store.record(now, never), 3);
  const auto runs = store.runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].id, 3);
  const PastStates past = store.pastStates({1});
  ASSERT_EQ(past.size(), 1u);
  EXPECT_TRUE(past.heldAt(0, 1));
  EXPECT_TRUE(past.heldAt(0, 2));
  EXPECT_FALSE(past.heldAt(0, 3));
  SlotState held;
  past.stateOf(0, held);
  EXPECT_EQ(held.figures[Figure::calls], 5);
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
    // The scan told the store its last state was handed over, so that the
    // rest went into the file, named and synced, before record().
    bool ended = false;
  };
  const Case cases[] = {
      {"recorded", End::Recorded, 1, kStates + 1},
      {"recording interrupted", End::RecordingInterrupted, 0, 0},
      {"the run failed before recording", End::StoreClosed, 0, 0},
      {"the pass started again", End::StartedAgain, 1, 2},
      {"recorded after the scan's end", End::Recorded, 1, kStates + 1, true},
      {"interrupted after the scan's end", End::RecordingInterrupted, 0, 0, true},
      {"the run failed after the scan's end", End::StoreClosed, 0, 0, true},
      {"the pass started again after the scan's end", End::StartedAgain, 1, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    {
      HistoryStore store(folder.file("history.db"), never);
      store.startStreaming(1000);
      for (int slot = 1; slot <= kStates; ++slot)
        store.streamState(slot, {"User" + std::to_string(slot), {{Figure::calls, slot}}}, std::nullopt);
      if (c.ended) store.endStreaming();
      // A state the scan could not know of until its end, recorded with the run.
      RunRecord run = runAt(1000, {state(kStates + 1, "Last", 1)});
      run.callsGained = 5;
      run.ranks = {{"all", "topcall", 1, 1, "Someone"}};
      if (c.end == End::Recorded) {
        EXPECT_EQ(store.record(run, never), 1);
      }
      if (c.end == End::RecordingInterrupted) {
        EXPECT_EQ(store.record(run, [] { return true; }), std::nullopt);
      }
      if (c.end == End::StartedAgain) {
        store.startStreaming(1000);
        store.streamState(7, {"Again", {{Figure::calls, 3}}}, std::nullopt);
        EXPECT_EQ(store.record(run, never), 1);
      }
    }
    HistoryStore again(folder.file("history.db"), never);
    EXPECT_EQ(again.runs().size(), c.runs);
    const auto rows = walk(again);
    ASSERT_EQ(rows.size(), c.states);
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].slot, rows[i].slot);
    if (c.end == End::Recorded) {
      EXPECT_EQ(rows[41].state.name, "User42");
      EXPECT_EQ(rows[41].state.figures[Figure::calls], 42);
      EXPECT_EQ(rows.back().state.name, "Last");
      // Every name is found, the streamed ones' and the one record() added.
      for (const auto& [name, slot] : {std::pair<std::string, std::int64_t>{"User1", 1},
                                       {"User42", 42},
                                       {"User" + std::to_string(kStates), kStates},
                                       {"Last", kStates + 1}}) {
        const std::vector<StoredState> named = again.latestNamed(name);
        ASSERT_EQ(named.size(), 1u) << name;
        EXPECT_EQ(named.front().slot, slot) << name;
      }
      EXPECT_EQ(again.runsSince(0).front().callsGained, 5);  // as record() was told
      EXPECT_EQ(again.lastRanks().size(), 1u);
    }
    if (c.end == End::StartedAgain) {
      EXPECT_EQ(rows.front().state.name, "Again");
      // Only the second pass's names: the first pass's index went with its states.
      EXPECT_EQ(again.latestNamed("Again").size(), 1u);
      EXPECT_TRUE(again.latestNamed("User42").empty());
    }
    // Whatever came before, the store records the next run.
    EXPECT_TRUE(again.record(runAt(2000, {state(1, "Ann", 5)}), never));
  }
}

// A later run written on the store's thread while the lists are
// committed ends as one recorded at once: the same states, older states,
// ranks and totals; or, cancelled, interrupted or never finished, as none.
TEST(HistoryStore, ARunWrittenBesideTheListsIsRecordedAsOneWrittenAtOnce) {
  enum class End { Recorded, CancelledThenRecorded, Interrupted, StoreClosed };
  struct Case {
    const char* what;
    End end;
    bool recorded;
  };
  const Case cases[] = {
      {"recorded", End::Recorded, true},
      {"cancelled for another pass", End::CancelledThenRecorded, true},
      {"interrupted", End::Interrupted, false},
      {"the run failed before recording", End::StoreClosed, false},
  };
  // The night: one user's calls rose, one renamed, one new; and the ranks
  // and the lists' file record() is given.
  const auto night = [] {
    RunRecord run = runAt(2000, {state(1, "Ann", 9), state(2, "Bo", 4), state(4, "Dee", 1)},
                          {{1, 1, {"Ann", {{Figure::calls, 5}}}, std::nullopt},
                           {2, 1, {"Ben", {{Figure::calls, 4}}}, std::nullopt}});
    run.renames.add(2, "Ben", "Bo");
    run.renames.add(4, "", "Dee");
    run.callsGained = 5;
    run.slotCount = 4;
    run.people.dayCallers = {{"Ann", 4}};
    return run;
  };
  const auto withRanks = [](RunRecord run) {
    run.ranks = {{"all", "topcall", 1, 1, "Ann"}, {"all", "topcall", 2, 2, "Bo"}};
    run.listsDevice = 7;
    run.listsInode = 99;
    return run;
  };
  struct Seen {
    std::vector<StoredState> states;
    std::size_t runs = 0;
    std::size_t ranks = 0;
    std::size_t past = 0;
    std::int64_t listsInode = 0;
    std::size_t dayCallers = 0;
    std::size_t bo = 0;
  };
  const auto look = [](const std::string& path) {
    HistoryStore store(path, never);
    Seen seen{walk(store),
              store.runs().size(),
              store.lastRanks().size(),
              store.pastStates({1}).size(),
              store.totals()->listsInode,
              store.dayCallers().size(),
              store.latestNamed("Bo").size()};
    return seen;
  };
  const auto firstRun = [](const std::string& path) {
    HistoryStore store(path, never);
    store.record(runAt(1000, {state(1, "Ann", 5), state(2, "Ben", 4), state(3, "Cy", 2)}), never);
  };
  ScratchFolder folder;
  const std::string atOnce = folder.file("at-once.db");
  firstRun(atOnce);
  {
    HistoryStore store(atOnce, never);
    ASSERT_EQ(store.record(withRanks(night()), never), 2);
  }
  const Seen expected = look(atOnce);
  ASSERT_EQ(expected.runs, 2u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.file(std::string("beside-") + std::to_string(&c - cases) + ".db");
    firstRun(path);
    {
      HistoryStore store(path, never);
      if (c.end == End::CancelledThenRecorded) {
        store.startRecording(runAt(1500, {state(3, "Cy", 80)}), never);
        store.cancelRecording();
      }
      store.startRecording(night(), never);
      if (c.end != End::StoreClosed) {
        const bool interrupted = c.end == End::Interrupted;
        const auto id = store.record(withRanks(RunRecord{}), [interrupted] { return interrupted; });
        EXPECT_EQ(id.has_value(), c.recorded);
        if (id) {
          EXPECT_EQ(*id, 2);
        }
      }
    }
    const Seen seen = look(path);
    if (!c.recorded) {
      EXPECT_EQ(seen.runs, 1u);
      EXPECT_EQ(seen.states.size(), 3u);
      EXPECT_EQ(seen.past, 0u);
      EXPECT_EQ(seen.bo, 0u);
      continue;
    }
    EXPECT_EQ(seen.runs, expected.runs);
    ASSERT_EQ(seen.states.size(), expected.states.size());
    for (std::size_t i = 0; i < seen.states.size(); ++i) {
      EXPECT_EQ(seen.states[i].slot, expected.states[i].slot);
      EXPECT_EQ(seen.states[i].run, expected.states[i].run);
      EXPECT_EQ(seen.states[i].state, expected.states[i].state);
    }
    EXPECT_EQ(seen.ranks, 2u);
    EXPECT_EQ(seen.past, expected.past);
    EXPECT_EQ(seen.listsInode, 99);
    EXPECT_EQ(seen.dayCallers, 1u);
    EXPECT_EQ(seen.bo, 1u);
  }
}

// A run written beside the lists that waits for another holder of the file
// is given up at once when the lists fail or another pass begins: the
// failure reaches the SysOp then, not once the other program lets go.
TEST(HistoryStore, ARunWaitingBesideTheListsForAnotherHolderIsGivenUpAtOnce) {
  enum class End { Cancelled, StoreClosed };
  const struct {
    const char* what;
    End end;
  } cases[] = {{"cancelled for another pass", End::Cancelled}, {"the lists failed", End::StoreClosed}};
  ScratchFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.file(std::string("held-") + std::to_string(&c - cases) + ".db");
    {
      HistoryStore store(path, never);
      store.record(runAt(1000, {state(1, "Ann", 5)}), never);
    }
    SqliteDatabase other(path, never);
    other.execute("BEGIN IMMEDIATE");
    std::promise<void> waits;
    bool told = false;
    auto store = std::make_unique<HistoryStore>(
        path, SqliteWaiting{.interrupted = never, .begins = [&](std::chrono::milliseconds) {
                              if (!std::exchange(told, true)) waits.set_value();
                            }});
    store->startRecording(runAt(2000, {state(1, "Ann", 9)}), never);
    waits.get_future().wait();  // as long as it takes: the other holds on
    auto ended = std::async(std::launch::async, [&] {
      if (c.end == End::Cancelled) store->cancelRecording();
      store.reset();
    });
    // Far beyond the moment it takes; only a wait for the other comes near.
    if (ended.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
      ADD_FAILURE() << "still waiting for the other holder";
      other.execute("ROLLBACK");
      ended.wait();
      continue;
    }
    other.execute("ROLLBACK");
    HistoryStore after(path, never);
    EXPECT_EQ(after.runs().size(), 1u);
  }
}

}  // namespace
}  // namespace mervo
