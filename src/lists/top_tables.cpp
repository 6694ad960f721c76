#include "lists/top_tables.h"

#include <algorithm>
#include <stdexcept>

namespace mervo {

namespace {

constexpr bool kThreeColumns = true;
constexpr bool kCountsEveryRow = true;

std::size_t indexOf(PairKey key) {
  auto at = std::find(kTopListOrder.begin(), kTopListOrder.end(), key);
  if (at == kTopListOrder.end()) throw std::invalid_argument("not a top-10 list");
  return static_cast<std::size_t>(at - kTopListOrder.begin());
}

}  // namespace

TopTables::TopTables(std::int64_t recordCount)
    : tables_{TopList(recordCount, !kThreeColumns, kCountsEveryRow),    // topcall
              TopList(recordCount, !kThreeColumns, !kCountsEveryRow),   // topcps
              TopList(recordCount, kThreeColumns, !kCountsEveryRow),    // topdlf
              TopList(recordCount, kThreeColumns, !kCountsEveryRow),    // topdlkb
              TopList(recordCount, !kThreeColumns, !kCountsEveryRow),   // toppost
              TopList(recordCount, kThreeColumns, !kCountsEveryRow),    // topulf
              TopList(recordCount, kThreeColumns, !kCountsEveryRow)} {  // topulkb
}

const TopList& TopTables::list(PairKey key) const {
  return tables_[indexOf(key)];
}

TopList& TopTables::table(PairKey key) {
  return tables_[indexOf(key)];
}

void TopTables::offer(std::int64_t recordNumber, const UserRecord& record, const ListRunSetup& setup) {
  const std::int32_t level = record.accessLevel();
  // A caller left out keeps the empty row at its record number.
  if (isCounted(setup, PairKey::topcall, level)) {
    table(PairKey::topcall).set(recordNumber, record.name(), record.calls());
  }

  auto offerEntry = [&](PairKey key, std::int32_t primary, std::int32_t secondary) {
    if (primary > 0 && isCounted(setup, key, level))
      table(key).add(record.name(), primary, secondary, recordNumber);
  };
  offerEntry(PairKey::topdlf, record.dlFiles(), record.dlKBytes());
  offerEntry(PairKey::topdlkb, record.dlKBytes(), record.dlFiles());
  offerEntry(PairKey::topulf, record.ulFiles(), record.ulKBytes());
  offerEntry(PairKey::topulkb, record.ulKBytes(), record.ulFiles());
  offerEntry(PairKey::toppost, record.messages(), 0);
  offerEntry(PairKey::topcps, record.cps(), 0);
}

}  // namespace mervo
