#pragma once
// The seven top-10 tables of one list run, filled record by record during
// the scan.

#include <array>
#include <cstdint>

#include "config/setup_config.h"
#include "lists/top_list.h"
#include "userfile/user_record.h"

namespace mervo {

inline constexpr int kTopListCount = 7;

// The seven lists in the order their files are written.
inline constexpr std::array<PairKey, kTopListCount> kTopListOrder = {
    PairKey::topcall, PairKey::topcps, PairKey::topdlf, PairKey::topdlkb,
    PairKey::toppost, PairKey::topulf, PairKey::topulkb};

class TopTables {
 public:
  // Seven empty tables with room for `recordCount` rows each; the callers
  // table counts that many rows from the start, all empty.
  explicit TopTables(std::int64_t recordCount);

  // Offers record `recordNumber` (1-based, in record order) to each table
  // under the table's own pair of the inclusion rule. The callers table
  // takes every counted record; the others only records whose ranked value
  // is above 0.
  void offer(std::int64_t recordNumber, const UserRecord& record, const ListRunSetup& setup);

  // The table of one list; std::invalid_argument for `allbbs`.
  const TopList& list(PairKey key) const;

 private:
  TopList& table(PairKey key);

  // In kTopListOrder.
  std::array<TopList, kTopListCount> tables_;
};

}  // namespace mervo
