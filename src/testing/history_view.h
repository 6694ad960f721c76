#pragma once
// A board's history as the page gets it, made up for the tests and for the
// sample page the browser test looks at: a small board at +02:00 scanned
// into its tables, all time as the history gives it for them, two periods
// of its own with every kind of movement and hostile names, an empty list,
// a month of calls that began inside the month with a gap between runs,
// who has gone quiet and the records, some set by the run.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/setup_config.h"
#include "history/board_history_view.h"
#include "lists/top_tables.h"
#include "testing/user_record_builder.h"

namespace mervo::history_test {

inline RankedEntry ranked(std::string name, std::vector<std::int64_t> figures, Movement movement,
                          int places = 0, std::optional<BoardMoment> lastSeen = std::nullopt) {
  return RankedEntry{std::move(name), std::move(figures), movement, places, lastSeen};
}

// The sample's moments, at the board's +02:00.
inline constexpr std::int32_t kSampleOffset = 7200;
inline constexpr std::int64_t kWeekStart = 1797804000;     // Mon 21 Dec 2026 00:00
inline constexpr std::int64_t kWeekSince = 1797803700;     // Sun 20 Dec 23:55, the last run before it
inline constexpr std::int64_t kMonthStart = 1796076000;    // Tue 1 Dec 2026 00:00
inline constexpr std::int64_t kHistoryBegan = 1796263200;  // Thu 3 Dec 2026 04:00, the first run
inline constexpr std::int64_t kLastSeen = 1798069800;      // Thu 24 Dec 2026 00:50
inline constexpr BoardMoment kSampleMadeAt{1798164000, kSampleOffset};  // Fri 25 Dec 2026 04:00

inline constexpr BoardMoment atBoard(std::int64_t epoch) {
  return BoardMoment{epoch, kSampleOffset};
}

// The sample board's tables: a hostile name on top of the callers, a
// SysOp left out of every list (an empty row among the callers), names
// in code page 437.
inline std::unique_ptr<TopTables> sampleTables() {
  const std::vector<UserFields> users = {
      {.name = "<i>&amp;\"Q\"\x01</i>", .figures = {{Figure::calls, 5000}, {Figure::messages, 10}}},
      {.name = "Jonas Petraitis",
       .figures = {{Figure::calls, 1543},
                   {Figure::ulFiles, 412},
                   {Figure::dlFiles, 97},
                   {Figure::messages, 2210},
                   {Figure::cps, 3400}}},
      {.name = "Ruta \x8E\x94\x81",
       .figures =
           {{Figure::calls, 877}, {Figure::dlFiles, 260}, {Figure::dlKBytes, 133120}, {Figure::cps, 2900}}},
      {.name = "Sys Op", .figures = {{Figure::calls, 9999}, {Figure::messages, 5}}, .access = 255},
      {.name = "User 3", .figures = {{Figure::calls, 108}, {Figure::ulFiles, 2}, {Figure::ulKBytes, 1041}}},
      {.name = std::string(35, 'W'), .figures = {{Figure::messages, 1999999999}}},
  };
  ListRunSetup setup;
  setup.sysopAccess = 255;
  setup.coSysopAccess = 200;
  setup.flagChar.fill('0');
  auto tables = std::make_unique<TopTables>(static_cast<std::int64_t>(users.size()), kAllTimeLists);
  std::int64_t slot = 0;
  for (const UserFields& user : users) tables->offer(++slot, userRecordOf(user), setup);
  return tables;
}

// The movements the sample gives in turn.
inline constexpr std::array<std::pair<Movement, int>, 4> kSampleMovements = {
    {{Movement::Up, 2}, {Movement::Down, 1}, {Movement::Same, 0}, {Movement::New, 0}}};

// All time as the history gives it for `tables`: the entries with figures
// (the history leaves the empty rows out), each with the next of the
// sample's movements, every third not seen since the history began.
inline PeriodLists allTimeAsGiven(const TopTables& tables) {
  PeriodLists period{"all",
                     std::nullopt,
                     std::nullopt,
                     {{Figure::calls, 17527},
                      {Figure::ulFiles, 414},
                      {Figure::dlFiles, 357},
                      {Figure::ulKBytes, 1041},
                      {Figure::dlKBytes, 133120},
                      {Figure::messages, 2016}},
                     {}};
  for (TopListKey key : kWriteOrder) {
    const TopList& list = tables.list(key);
    std::vector<RankedEntry>& entries = period.lists.emplace_back();
    std::size_t turn = 0;
    for (const TopRow& row : list.topRows()) {
      if (row.primary.empty()) continue;
      const auto& [movement, places] = kSampleMovements[turn++ % kSampleMovements.size()];
      std::vector<std::int64_t> figures = {row.primaryValue};
      if (list.threeColumns()) figures.push_back(row.secondaryValue);
      const std::size_t seen = turn % 3;
      entries.push_back(
          ranked(row.name, figures, movement, places,
                 seen ? std::optional(atBoard(kLastSeen - 3600 * std::int64_t(seen))) : std::nullopt));
    }
  }
  return period;
}

// The seven lists of a period of the sample's own; `hostile` is the name
// at the top of the callers list. Everyone in them was seen in the period.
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
  std::int64_t hour = 0;
  for (auto& list : lists) {
    for (RankedEntry& entry : list) {
      if (!entry.figures.empty()) entry.lastSeen = atBoard(kLastSeen - 3600 * hour++);
    }
  }
  return lists;
}

// 2026-11-26 to 2026-12-25: the week before the history began, a day
// without calls now and then, three days spread over a gap between runs.
inline std::vector<DailyCalls> sampleCallsPerDay() {
  std::vector<DailyCalls> days;
  for (int day = 0; day < 30; ++day) {
    const LocalDate date{2026, day < 5 ? 11 : 12, day < 5 ? 26 + day : day - 4};
    std::int64_t calls = day % 6 == 5 ? 0 : (day * 37) % 90 + day;
    const bool estimated = day >= 13 && day <= 15;
    if (estimated) calls = day == 15 ? 51 : 52;
    if (day == 29) calls = 9;  // the run at 04:00
    days.push_back({date, day < 7 ? std::nullopt : std::optional(calls), estimated});
  }
  return days;
}

// The whole history for the sample's `tables`.
inline BoardHistoryView sampleHistoryView(const TopTables& tables) {
  BoardHistoryView view;
  view.firstRun = atBoard(kHistoryBegan);
  view.periods = {
      allTimeAsGiven(tables),
      {"week",
       atBoard(kWeekStart),
       atBoard(kWeekSince),
       {{Figure::calls, 257},
        {Figure::ulFiles, 3},
        {Figure::dlFiles, 35},
        {Figure::ulKBytes, 1041},
        {Figure::dlKBytes, 13312},
        {Figure::messages, 221}},
       periodSample("Week \\ \"top\"")},
      // The history began on 3 December, inside the month.
      {"month",
       atBoard(kMonthStart),
       atBoard(kHistoryBegan),
       {{Figure::calls, 1180},
        {Figure::ulFiles, 12},
        {Figure::dlFiles, 286},
        {Figure::ulKBytes, 1041},
        {Figure::dlKBytes, 146432},
        {Figure::messages, 2229}},
       periodSample("Month\x7F\xFF")},
  };
  view.callsPerDay = sampleCallsPerDay();
  view.activeUsers = {3, 5, 5};
  view.quiet = {
      {7, "Old Timer", 1, std::nullopt, 22},
      {8, "<b>Gone</b> & \"away\"", 3, atBoard(1796508600), 19},    // Sun 6 Dec 00:10
      {9, std::string(35, 'Q'), 1234567, atBoard(1796934000), 14},  // Thu 10 Dec 22:20
      {10, "Vytautas \x99", 12, std::nullopt, 22},
  };
  view.records.bestDay = BoardRecord{102, {2026, 12, 20}, "", false};
  view.records.bestWeek = BoardRecord{392, {2026, 12, 14}, "", false};
  view.records.bestMonth = BoardRecord{1180, {2026, 12, 1}, "", true};
  view.records.dayHolder = BoardRecord{40, {2026, 12, 20}, "<i>&amp;\"Q\"\x01</i>", false};
  view.recordedSinceStart = {{Figure::calls, 1180},    {Figure::ulFiles, 12},      {Figure::dlFiles, 286},
                             {Figure::ulKBytes, 1041}, {Figure::dlKBytes, 146432}, {Figure::messages, 2229}};
  return view;
}

}  // namespace mervo::history_test
