#include "web/shown_lists.h"

#include <vector>

namespace mervo {

namespace {

ShownPeriod allTimeOf(const TopTables& tables) {
  ShownPeriod period{"all", std::nullopt, std::nullopt, std::nullopt, {}};
  for (TopListKey key : kWriteOrder) {
    const TopList& list = tables.list(key);
    std::vector<ShownEntry>& shown = period.lists.emplace_back();
    for (const TopRow& row : list.topRows()) {
      ShownEntry entry{row.name, {}, std::nullopt, 0, std::nullopt};
      if (!row.primary.empty()) {
        entry.figures.push_back(row.primaryValue);
        if (list.threeColumns()) entry.figures.push_back(row.secondaryValue);
      }
      shown.push_back(std::move(entry));
    }
  }
  return period;
}

ShownEntry shownOf(const RankedEntry& ranked) {
  return ShownEntry{ranked.name, ranked.figures, ranked.movement, ranked.places, ranked.lastSeen};
}

ShownEntry emptyRow() {
  return ShownEntry{{}, {}, std::nullopt, 0, std::nullopt};
}

// All time's entries as the history gives them. An empty row of the list
// file is given as an entry without figures, or not at all; in that case
// it goes back where the table has it: by place alone, as the history
// ranked the very same table.
std::vector<ShownEntry> allTimeEntries(const TopList& table, const std::vector<RankedEntry>& given) {
  std::vector<ShownEntry> shown;
  std::size_t next = 0;
  for (const TopRow& row : table.topRows()) {
    if (next == given.size()) break;
    if (row.primary.empty() && !given[next].figures.empty()) {
      shown.push_back(emptyRow());
    } else {
      shown.push_back(shownOf(given[next++]));
    }
  }
  for (; next < given.size(); ++next) shown.push_back(shownOf(given[next]));
  // An empty row is no one's: no name, no movement.
  for (ShownEntry& entry : shown) {
    if (entry.figures.empty()) entry = emptyRow();
  }
  return shown;
}

ShownPeriod periodOf(const PeriodLists& lists, const TopTables& tables) {
  ShownPeriod period{lists.key, lists.start, lists.since, lists.gained, {}};
  period.lists.resize(kWriteOrder.size());
  for (std::size_t i = 0; i < lists.lists.size() && i < period.lists.size(); ++i) {
    if (lists.key == "all") {
      period.lists[i] = allTimeEntries(tables.list(kWriteOrder[i]), lists.lists[i]);
      continue;
    }
    for (const RankedEntry& ranked : lists.lists[i]) period.lists[i].push_back(shownOf(ranked));
  }
  return period;
}

}  // namespace

std::vector<ShownPeriod> shownPeriods(const TopTables& tables, const BoardHistoryView* history) {
  if (!history || history->periods.empty()) return {allTimeOf(tables)};
  std::vector<ShownPeriod> periods;
  for (const PeriodLists& lists : history->periods) periods.push_back(periodOf(lists, tables));
  return periods;
}

}  // namespace mervo
