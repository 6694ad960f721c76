#pragma once
// A board's history as the page gets it, made up for the tests and for the
// sample page the browser test looks at: a small board scanned into its
// tables, all time as the history gives it for them, two periods of its
// own with every kind of movement and hostile names, an empty list and a
// month of calls.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/setup_config.h"
#include "history/board_history_view.h"
#include "lists/top_tables.h"
#include "testing/user_record_builder.h"

namespace mervo::history_test {

inline RankedEntry ranked(std::string name, std::vector<std::int64_t> figures, Movement movement,
                          int places = 0) {
  return RankedEntry{std::move(name), std::move(figures), movement, places, std::nullopt};
}

// The sample board's tables: a hostile name on top of the callers, a
// SysOp left out of every list (an empty row among the callers), names
// in code page 437.
inline std::unique_ptr<TopTables> sampleTables() {
  const std::vector<UserFields> users = {
      {.name = "<i>&amp;\"Q\"\x01</i>", .calls = 5000, .messages = 10},
      {.name = "Jonas Petraitis",
       .calls = 1543,
       .ulFiles = 412,
       .dlFiles = 97,
       .messages = 2210,
       .cps = 3400},
      {.name = "Ruta \x8E\x94\x81", .calls = 877, .dlFiles = 260, .dlKBytes = 133120, .cps = 2900},
      {.name = "Sys Op", .calls = 9999, .messages = 5, .access = 255},
      {.name = "User 3", .calls = 108, .ulFiles = 2, .ulKBytes = 1041},
      {.name = std::string(35, 'W'), .messages = 1999999999},
  };
  ListRunSetup setup;
  setup.sysopAccess = 255;
  setup.coSysopAccess = 200;
  setup.flagChar.fill('0');
  auto tables = std::make_unique<TopTables>(static_cast<std::int64_t>(users.size()));
  std::int64_t slot = 0;
  for (const UserFields& user : users) tables->offer(++slot, userRecordOf(user), setup);
  return tables;
}

// The movements the sample gives in turn.
inline constexpr std::array<std::pair<Movement, int>, 4> kSampleMovements = {
    {{Movement::Up, 2}, {Movement::Down, 1}, {Movement::Same, 0}, {Movement::New, 0}}};

// All time as the history gives it for `tables`: the entries with figures
// (the history leaves the empty rows out), each with the next of the
// sample's movements.
inline PeriodLists allTimeAsGiven(const TopTables& tables) {
  PeriodLists period{"all", std::nullopt, std::nullopt, {}, {}};
  for (TopListKey key : kWriteOrder) {
    const TopList& list = tables.list(key);
    std::vector<RankedEntry>& entries = period.lists.emplace_back();
    std::size_t turn = 0;
    for (const TopRow& row : list.topRows()) {
      if (row.primary.empty()) continue;
      const auto& [movement, places] = kSampleMovements[turn++ % kSampleMovements.size()];
      std::vector<std::int64_t> figures = {row.primaryValue};
      if (list.threeColumns()) figures.push_back(row.secondaryValue);
      entries.push_back(ranked(row.name, figures, movement, places));
    }
  }
  return period;
}

// The seven lists of a period of the sample's own; `hostile` is the name
// at the top of the callers list.
inline std::vector<std::vector<RankedEntry>> periodSample(const std::string& hostile) {
  std::vector<std::vector<RankedEntry>> lists(7);
  lists[0] = {ranked(hostile, {50}, Movement::Up, 2), ranked("Jonas Petraitis", {15}, Movement::Down, 1),
              ranked("Ruta \x8E\x94\x81", {8}, Movement::Same), ranked("User 3", {1}, Movement::New),
              ranked("", {}, Movement::New)};
  lists[1] = {ranked("Jonas Petraitis", {3400}, Movement::Same),
              ranked("Ruta \x8E\x94\x81", {2900}, Movement::Up, 1)};
  lists[2] = {ranked("Ruta \x8E\x94\x81", {26, 13312}, Movement::New),
              ranked("Jonas Petraitis", {9, 0}, Movement::Down, 12)};
  lists[3] = {ranked("Ruta \x8E\x94\x81", {13312, 26}, Movement::Same)};
  lists[4] = {ranked("Jonas Petraitis", {221}, Movement::Up, 9),
              ranked(std::string(35, 'W'), {1999999999}, Movement::Down, 3)};
  lists[5] = {};
  lists[6] = {ranked("User 7", {1041, 2}, Movement::New)};
  return lists;
}

// The sample's periods, in UTC: the week from Monday 21 December 2026,
// the month from 1 December, the history from the 3rd at 04:00.
inline constexpr std::int64_t kWeekStart = 1797811200;
inline constexpr std::int64_t kMonthStart = 1796083200;
inline constexpr std::int64_t kHistoryBegan = 1796270400;

// The whole history for the sample's `tables`.
inline BoardHistoryView sampleHistoryView(const TopTables& tables) {
  BoardHistoryView view;
  view.periods = {
      allTimeAsGiven(tables),
      {"week", BoardMoment{kWeekStart, 0}, BoardMoment{kWeekStart, 0}, {}, periodSample("Week \\ \"top\"")},
      // The history began on 3 December, inside the month.
      {"month",
       BoardMoment{kMonthStart, 0},
       BoardMoment{kHistoryBegan, 0},
       {},
       periodSample("Month\x7F\xFF")},
  };
  // 2026-11-26 to 2026-12-25, a day without calls now and then.
  for (int day = 0; day < 30; ++day) {
    const int inMonth = day < 5 ? 26 + day : day - 4;
    const std::int64_t calls = day % 6 == 5 ? 0 : (day * 37) % 90 + day;
    view.callsPerDay.push_back({LocalDate{2026, day < 5 ? 11 : 12, inMonth}, calls, false});
  }
  return view;
}

}  // namespace mervo::history_test
