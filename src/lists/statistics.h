#pragma once
// Totals and per-user averages of one list run, published at the end of
// mervo/users.lst and as mervo/stat.lst, the input of AllBBS.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/figures.h"
#include "config/setup_config.h"
#include "lists/user_list_writer.h"
#include "userfile/user_record.h"

namespace mervo {

// The numbers of stat.lst, in its order: users, the five totals, the nine
// averages per user.
enum class StatFigure {
  users,
  calls,
  ulFiles,
  dlFiles,
  ulKBytes,
  dlKBytes,
  averageCalls,
  averageUlFiles,
  averageDlFiles,
  averageUlKBytes,
  averageDlKBytes,
  averageAccess,
  averagePasswordLength,
  averageMessages,
  averageCps,
};
inline constexpr std::size_t kStatFigureCount = 15;
using StatFigures = std::array<std::int64_t, kStatFigureCount>;

constexpr std::size_t indexOf(StatFigure figure) {
  return static_cast<std::size_t>(figure);
}
static_assert(indexOf(StatFigure::averageCps) + 1 == kStatFigureCount);

class Statistics {
 public:
  // Adds `record` to the totals when the statistics pair counts its user.
  void accumulate(const UserRecord& record, const InclusionRule& rule);
  void accumulate(const UserRecord& record, const ListRunSetup& setup) {
    accumulate(record, InclusionRule(setup));
  }
  // Appends the statistics section and the footer box, then prepares the
  // list file (flushed and closed, ready to be put in place). `users` is
  // the number of records of users.tor, counted or not.
  void finishUserList(UserListWriter& writer, std::int64_t users) const;
  // The 15 lines of stat.lst, CR LF each.
  std::string statFileText(std::int64_t users) const;
  // The numbers of stat.lst, in its order.
  StatFigures statFigures(std::int64_t users) const;
  // The sums over the users the statistics count, exact: the board's
  // totals, and the CPS summed for its average.
  const FigureTotals& totals() const { return totals_; }

 private:
  struct Averages {
    std::int64_t calls, ulFiles, dlFiles, ulKBytes, dlKBytes, access, passwordLength, messages, cps;
  };
  Averages averages(std::int64_t users) const;

  // Exact sums: no 32-bit wrap-around, no rounding of the access sum.
  FigureTotals totals_;
  std::int64_t accessSum_ = 0;
  std::int64_t passwordLengthSum_ = 0;
  std::int64_t cpsUsers_ = 0;
};

}  // namespace mervo
