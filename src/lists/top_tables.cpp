#include "lists/top_tables.h"

#include <utility>

namespace mervo {

namespace {

template <std::size_t... I>
std::array<TopList, kTopListCount> emptyTables(std::int64_t recordCount, std::index_sequence<I...>) {
  return {TopList(recordCount, {.threeColumns = hasSecondary(kTopLists[I].key),
                                .countsEveryRow = kTopLists[I].everyRecordHasRow})...};
}

// Each list's flag pair in setup.dat, in table order.
constexpr std::array<int, kTopListCount> pairsOfLists() {
  std::array<int, kTopListCount> pairs{};
  for (int i = 0; i < kTopListCount; ++i) pairs[i] = pairOf(kTopLists[i].key);
  return pairs;
}
constexpr std::array<int, kTopListCount> kPairOfList = pairsOfLists();

}  // namespace

std::int32_t figureOf(const UserRecord& record, RecordFigure figure) {
  switch (figure) {
    case RecordFigure::calls:
      return record.calls();
    case RecordFigure::cps:
      return record.cps();
    case RecordFigure::dlFiles:
      return record.dlFiles();
    case RecordFigure::dlKBytes:
      return record.dlKBytes();
    case RecordFigure::messages:
      return record.messages();
    case RecordFigure::ulFiles:
      return record.ulFiles();
    case RecordFigure::ulKBytes:
      return record.ulKBytes();
    case RecordFigure::none:
      break;
  }
  return 0;
}

TopTables::TopTables(std::int64_t recordCount)
    : tables_(emptyTables(recordCount, std::make_index_sequence<kTopListCount>())) {}

void TopTables::offer(std::int64_t recordNumber, const UserRecord& record, const InclusionRule& rule) {
  const std::int32_t level = record.accessLevel();
  for (TopListKey key : kSetupPairOrder) {
    const int index = static_cast<int>(key);
    const TopListFacts& facts = kTopLists[index];
    const bool counted = rule.counts(kPairOfList[index], level);
    if (facts.everyRecordHasRow) {
      // A user left out keeps the empty row at its record number.
      if (counted) tables_[index].set(recordNumber, record.name(), figureOf(record, facts.primary));
      continue;
    }
    const std::int32_t primary = figureOf(record, facts.primary);
    if (primary > 0 && counted)
      tables_[index].add(record.name(), primary, figureOf(record, facts.secondary), recordNumber);
  }
}

}  // namespace mervo
