#include "lists/period_tables.h"

#include <utility>

namespace mervo {

namespace {

template <std::size_t... I>
std::array<TopList, kTopListCount> emptyTables(std::int64_t recordCount, std::index_sequence<I...>) {
  // No period list has empty rows, the callers list neither.
  return {TopList(recordCount, {.threeColumns = hasSecondary(kTopLists[I].key)})...};
}

}  // namespace

std::int32_t PeriodGains::of(RecordFigure figure) const {
  switch (figure) {
    case RecordFigure::calls:
      return calls;
    case RecordFigure::cps:
      return cpsNow;
    case RecordFigure::dlFiles:
      return dlFiles;
    case RecordFigure::dlKBytes:
      return dlKBytes;
    case RecordFigure::messages:
      return messages;
    case RecordFigure::ulFiles:
      return ulFiles;
    case RecordFigure::ulKBytes:
      return ulKBytes;
    case RecordFigure::none:
      break;
  }
  return 0;
}

PeriodTables::PeriodTables(std::int64_t recordCount)
    : tables_(emptyTables(recordCount, std::make_index_sequence<kTopListCount>())) {}

void PeriodTables::offer(std::int64_t recordNumber, std::string_view name, std::int32_t accessLevel,
                         const PeriodGains& gains, const InclusionRule& rule) {
  for (TopListKey key : kSetupPairOrder) {
    // The key's value is the index into both kTopLists and `tables_`, whatever order the loop
    // takes.
    const int index = static_cast<int>(key);
    const TopListFacts& facts = kTopLists[index];
    // The CPS list ranks a figure that is no gain: only for those who called.
    if (facts.primary == RecordFigure::cps && gains.calls <= 0) continue;
    // Only this figure decides on entry; the secondary one may be 0, as it is for a list that has
    // none.
    const std::int32_t primary = gains.of(facts.primary);
    if (primary > 0 && rule.counts(pairOf(key), accessLevel)) {
      tables_[index].add(name, primary, gains.of(facts.secondary), recordNumber);
    }
  }
}

}  // namespace mervo
