#include "web/shown_lists.h"

#include <vector>

#include "history/calendar_days.h"

namespace mervo {

namespace {

// The local date of a moment, as the page writes it.
std::string localDate(const BoardMoment& moment) {
  constexpr std::int64_t kDay = 24 * 60 * 60;
  const std::int64_t local = moment.epoch + moment.utcOffset;
  return isoDate(dateOfDayNumber(local / kDay - (local % kDay < 0 ? 1 : 0)));
}

// The date a period's counting began, when the history began inside it.
std::string sinceOf(const PeriodLists& lists) {
  if (!lists.start || !lists.since || lists.since->epoch <= lists.start->epoch) return {};
  return localDate(*lists.since);
}

ShownPeriod allTimeOf(const TopTables& tables) {
  ShownPeriod period{"all", "", {}};
  for (TopListKey key : kWriteOrder) {
    const TopList& list = tables.list(key);
    std::vector<ShownEntry>& shown = period.lists.emplace_back();
    for (const TopRow& row : list.topRows()) {
      ShownEntry entry{row.name, {}, std::nullopt, 0};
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
  return ShownEntry{ranked.name, ranked.figures, ranked.movement, ranked.places};
}

// All time as the list files have it, each entry with the movement the
// history gives it: the history may leave out the empty rows, which the
// files keep, so the two are walked side by side over the entries with
// figures, and a name that differs gets no movement rather than another's.
ShownPeriod allTimeWithMovement(const TopTables& tables, const PeriodLists& ranked) {
  ShownPeriod period = allTimeOf(tables);
  for (std::size_t i = 0; i < period.lists.size() && i < ranked.lists.size(); ++i) {
    std::vector<ShownEntry> given;
    for (const RankedEntry& entry : ranked.lists[i]) given.push_back(shownOf(entry));
    std::erase_if(given, [](const ShownEntry& entry) { return entry.figures.empty(); });
    std::size_t next = 0;
    for (ShownEntry& entry : period.lists[i]) {
      if (entry.figures.empty()) continue;
      if (next < given.size() && given[next].name == entry.name && given[next].figures == entry.figures) {
        entry.movement = given[next].movement;
        entry.places = given[next].places;
      }
      ++next;
    }
  }
  return period;
}

}  // namespace

std::vector<ShownPeriod> shownPeriods(const TopTables& tables, const BoardHistoryView* history) {
  if (!history || history->periods.empty()) return {allTimeOf(tables)};
  std::vector<ShownPeriod> periods;
  for (const PeriodLists& lists : history->periods) {
    if (lists.key == "all") {
      periods.push_back(allTimeWithMovement(tables, lists));
      continue;
    }
    ShownPeriod& period = periods.emplace_back(ShownPeriod{lists.key, sinceOf(lists), {}});
    period.lists.resize(kWriteOrder.size());
    for (std::size_t i = 0; i < lists.lists.size() && i < period.lists.size(); ++i) {
      for (const RankedEntry& ranked : lists.lists[i]) period.lists[i].push_back(shownOf(ranked));
    }
  }
  return periods;
}

}  // namespace mervo
