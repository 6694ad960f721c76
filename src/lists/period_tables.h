#pragma once
// The seven top-10 tables of one period, filled during the scan with what
// each user gained in the period. They rank as the all-time tables do (same
// tie rule, same secondary figure, the same inclusion rule per list), but
// hold only gains above zero and never an empty row.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/top_lists.h"
#include "config/setup_config.h"
#include "lists/top_list.h"

namespace mervo {

// What a user gained in a period, figure by figure, and the CPS now.
struct PeriodGains {
  std::int32_t calls = 0;
  std::int32_t ulFiles = 0;
  std::int32_t dlFiles = 0;
  std::int32_t ulKBytes = 0;
  std::int32_t dlKBytes = 0;
  std::int32_t messages = 0;
  std::int32_t cpsNow = 0;

  // The gain a list ranks by: for the CPS list the CPS now; 0 for none.
  std::int32_t of(RecordFigure figure) const;
};

class PeriodTables {
 public:
  explicit PeriodTables(std::int64_t recordCount);

  // Offers the gains of record `recordNumber`; the CPS list takes the CPS
  // now of a user whose calls grew in the period.
  void offer(std::int64_t recordNumber, std::string_view name, std::int32_t accessLevel,
             const PeriodGains& gains, const InclusionRule& rule);

  const TopList& list(TopListKey key) const { return tables_[static_cast<int>(key)]; }

 private:
  // In table order.
  std::array<TopList, kTopListCount> tables_;
};

}  // namespace mervo
