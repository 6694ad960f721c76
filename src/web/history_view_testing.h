#pragma once
// A board's history as the page gets it, made up for the tests and for the
// sample page the browser test looks at: three periods, every kind of
// movement, hostile names, an empty list and a month of calls.

#include <cstdint>
#include <string>
#include <vector>

#include "history/board_history_view.h"

namespace mervo::history_test {

inline RankedEntry ranked(std::string name, std::vector<std::string> figures, Movement movement,
                          int places = 0) {
  return RankedEntry{std::move(name), std::move(figures), movement, places};
}

// The seven lists of one period; `scale` sets the figures apart between
// periods, `hostile` is the name at the top of the callers list.
inline std::vector<std::vector<RankedEntry>> sampleLists(std::int64_t scale, const std::string& hostile) {
  auto n = [scale](std::int64_t value) { return std::to_string(value * scale); };
  std::vector<std::vector<RankedEntry>> lists(7);
  lists[0] = {ranked(hostile, {n(5000)}, Movement::Up, 2),
              ranked("Jonas Petraitis", {n(1543)}, Movement::Down, 1),
              ranked("Ruta \x8E\x94\x81", {n(877)}, Movement::Same),
              ranked("User 3", {n(108)}, Movement::New), ranked("", {""}, Movement::New)};
  lists[1] = {ranked("Jonas Petraitis", {n(3400)}, Movement::Same),
              ranked("Ruta \x8E\x94\x81", {n(2900)}, Movement::Up, 1)};
  lists[2] = {ranked("Ruta \x8E\x94\x81", {n(260), n(133120)}, Movement::New),
              ranked("Jonas Petraitis", {n(97), "0"}, Movement::Down, 12)};
  lists[3] = {ranked("Ruta \x8E\x94\x81", {n(133120), n(260)}, Movement::Same)};
  lists[4] = {ranked("Jonas Petraitis", {n(2210)}, Movement::Up, 9),
              ranked(std::string(35, 'W'), {n(1999999999)}, Movement::Down, 3)};
  lists[5] = {};
  lists[6] = {ranked("User 7", {n(1041), n(2)}, Movement::New)};
  return lists;
}

inline BoardHistoryView sampleHistoryView() {
  BoardHistoryView view;
  view.periods = {
      {"all", "", sampleLists(1, "<i>&amp;\"Q\"\x01</i>")},
      {"week", "", sampleLists(1, "Week \\ \"top\"")},
      {"month", "2026-12-03", sampleLists(1, "Month\x7F\xFF")},
  };
  // 2026-11-26 to 2026-12-25, a day without calls now and then.
  for (int day = 0; day < 30; ++day) {
    const int inMonth = day < 5 ? 26 + day : day - 4;
    const std::string dd = (inMonth < 10 ? "0" : "") + std::to_string(inMonth);
    const std::int64_t calls = day % 6 == 5 ? 0 : (day * 37) % 90 + day;
    view.callsPerDay.push_back({(day < 5 ? "2026-11-" : "2026-12-") + dd, calls});
  }
  return view;
}

}  // namespace mervo::history_test
