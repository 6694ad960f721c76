#include "lists/period_tables.h"

#include <algorithm>
#include <stdexcept>

namespace mervo {

namespace {

constexpr bool kCountsEveryRow = true;

std::size_t indexOf(PairKey key) {
  auto at = std::find(kTopListOrder.begin(), kTopListOrder.end(), key);
  if (at == kTopListOrder.end()) throw std::invalid_argument("not a top-10 list");
  return static_cast<std::size_t>(at - kTopListOrder.begin());
}

// A period's table is shaped as the all-time table of the same list.
TopList periodTable(PairKey key, std::int64_t recordCount) {
  const TopTables shapes(0);
  return TopList(recordCount, shapes.list(key).threeColumns(), !kCountsEveryRow);
}

}  // namespace

PeriodTables::PeriodTables(std::int64_t recordCount)
    : tables_{periodTable(kTopListOrder[0], recordCount), periodTable(kTopListOrder[1], recordCount),
              periodTable(kTopListOrder[2], recordCount), periodTable(kTopListOrder[3], recordCount),
              periodTable(kTopListOrder[4], recordCount), periodTable(kTopListOrder[5], recordCount),
              periodTable(kTopListOrder[6], recordCount)} {}

const TopList& PeriodTables::list(PairKey key) const {
  return tables_[indexOf(key)];
}

void PeriodTables::offer(std::int64_t recordNumber, std::string_view name, std::int32_t accessLevel,
                         const PeriodGains& gains, const ListRunSetup& setup) {
  auto offerEntry = [&](PairKey key, std::int32_t primary, std::int32_t secondary) {
    if (primary > 0 && isCounted(setup, key, accessLevel)) {
      tables_[indexOf(key)].add(name, primary, secondary, recordNumber);
    }
  };
  offerEntry(PairKey::topcall, gains.calls, 0);
  offerEntry(PairKey::topdlf, gains.dlFiles, gains.dlKBytes);
  offerEntry(PairKey::topdlkb, gains.dlKBytes, gains.dlFiles);
  offerEntry(PairKey::topulf, gains.ulFiles, gains.ulKBytes);
  offerEntry(PairKey::topulkb, gains.ulKBytes, gains.ulFiles);
  offerEntry(PairKey::toppost, gains.messages, 0);
  if (gains.calls > 0) offerEntry(PairKey::topcps, gains.cpsNow, 0);
}

}  // namespace mervo
