#pragma once
// The seven top-10 tables of one list run, filled record by record during
// the scan.

#include <array>
#include <cstdint>

#include "base/top_lists.h"
#include "config/setup_config.h"
#include "lists/top_list.h"
#include "userfile/user_record.h"

namespace mervo {

// The value of `figure` in `record`; 0 for RecordFigure::none.
std::int32_t figureOf(const UserRecord& record, RecordFigure figure);

class TopTables {
 public:
  // Seven empty tables with room for `recordCount` rows each; the callers
  // table counts that many rows from the start, all empty.
  explicit TopTables(std::int64_t recordCount);

  // Offers record `recordNumber` (1-based, in record order) to each table
  // under the table's own pair of the inclusion rule. The callers table
  // takes every counted record; the others only records whose ranked value
  // is above 0.
  void offer(std::int64_t recordNumber, const UserRecord& record, const InclusionRule& rule);
  void offer(std::int64_t recordNumber, const UserRecord& record, const ListRunSetup& setup) {
    offer(recordNumber, record, InclusionRule(setup));
  }

  const TopList& list(TopListKey key) const { return tables_[static_cast<int>(key)]; }

 private:
  // In table order.
  std::array<TopList, kTopListCount> tables_;
};

}  // namespace mervo
