#pragma once
// The seven top-10 tables of one list run, or of one period of the
// history, filled record by record during the scan.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/figures.h"
#include "base/top_lists.h"
#include "config/setup_config.h"
#include "lists/top_list.h"
#include "userfile/user_record.h"

namespace mervo {

// What the seven tables rank, where the all-time lists and a period's
// differ. Both rank alike otherwise: the same tie rule, the same secondary
// figure, the same inclusion rule per list.
struct TopTablesOptions {
  // The callers table counts every record, with an empty row for a user
  // left out. Without it, every table holds only figures above 0 and
  // never an empty row.
  bool callersRowPerRecord = false;
  // The CPS table takes only users whose calls grew: in a period's tables,
  // which rank what each user gained, the CPS offered is the CPS now, which
  // is no gain.
  bool cpsOnlyOfCallers = false;
};

// The all-time lists, of the figures users.tor holds.
inline constexpr TopTablesOptions kAllTimeLists{.callersRowPerRecord = true};
// A period's lists, of what each user gained in it.
inline constexpr TopTablesOptions kPeriodLists{.cpsOnlyOfCallers = true};

class TopTables {
 public:
  // Seven empty tables with room for `recordCount` rows each; with
  // callersRowPerRecord the callers table counts that many rows from the
  // start, all empty.
  TopTables(std::int64_t recordCount, TopTablesOptions options);

  // Offers the figures of record `recordNumber` (1-based, in record order)
  // to each table under the table's own pair of the inclusion rule: a
  // record's own figures, or what its user gained with the CPS now.
  void offer(std::int64_t recordNumber, std::string_view name, std::int32_t accessLevel,
             const Figures& figures, const InclusionRule& rule);
  void offer(std::int64_t recordNumber, const UserRecord& record, const InclusionRule& rule) {
    offer(recordNumber, record.name(), record.accessLevel(), record.figures(), rule);
  }
  void offer(std::int64_t recordNumber, const UserRecord& record, const ListRunSetup& setup) {
    offer(recordNumber, record, InclusionRule(setup));
  }

  const TopList& list(TopListKey key) const { return tables_[static_cast<int>(key)]; }

 private:
  // In table order.
  std::array<TopList, kTopListCount> tables_;
  TopTablesOptions options_;
};

}  // namespace mervo
