#include "lists/top_tables.h"

#include <utility>

namespace mervo {

namespace {

template <std::size_t... I>
std::array<TopList, kTopListCount> emptyTables(std::int64_t recordCount, TopTablesOptions options,
                                               std::index_sequence<I...>) {
  return {TopList(recordCount,
                  {.threeColumns = hasSecondary(kTopLists[I].key),
                   .countsEveryRow = options.callersRowPerRecord && kTopLists[I].everyRecordHasRow})...};
}

// Each list's flag pair in setup.dat, in table order.
constexpr std::array<int, kTopListCount> pairsOfLists() {
  std::array<int, kTopListCount> pairs{};
  for (int i = 0; i < kTopListCount; ++i) pairs[i] = pairOf(kTopLists[i].key);
  return pairs;
}
constexpr std::array<int, kTopListCount> kPairOfList = pairsOfLists();

}  // namespace

TopTables::TopTables(std::int64_t recordCount, TopTablesOptions options)
    : tables_(emptyTables(recordCount, options, std::make_index_sequence<kTopListCount>())),
      options_(options) {}

void TopTables::offer(std::int64_t recordNumber, std::string_view name, std::int32_t accessLevel,
                      const Figures& figures, const InclusionRule& rule) {
  for (TopListKey key : kSetupPairOrder) {
    const int index = static_cast<int>(key);
    const TopListFacts& facts = kTopLists[index];
    const std::int32_t primary = figures[facts.primary];
    if (options_.callersRowPerRecord && facts.everyRecordHasRow) {
      // A user left out keeps the empty row at its record number.
      if (rule.counts(kPairOfList[index], accessLevel)) tables_[index].set(recordNumber, name, primary);
      continue;
    }
    if (options_.cpsOnlyOfCallers && facts.primary == Figure::cps && figures[Figure::calls] <= 0) continue;
    if (primary > 0 && rule.counts(kPairOfList[index], accessLevel)) {
      tables_[index].add(name, primary, facts.secondary ? figures[*facts.secondary] : 0, recordNumber);
    }
  }
}

}  // namespace mervo
