#pragma once
// The board's figures as a monitoring system takes them: what one list run
// found, and what the history has recorded when there is one.

#include <array>
#include <cstdint>
#include <optional>

#include "history/board_history_view.h"

namespace mervo {

// What the board's history holds beyond one run.
struct HistoryFigures {
  // Gained since the history began, figure by figure (kilobytes as the
  // record counts them): they only ever grow, whatever happens to the users
  // who made them.
  FigureTotals sinceStart{};
  // Users who called within each window of kActiveWindows, in days.
  std::array<std::int64_t, kActiveWindows.size()> activeUsers = {};
};

struct MetricsFigures {
  // The users listed and the totals of those the statistics count (the
  // same figures as stat.lst, kilobytes as the record counts them): they
  // fall when users are deleted.
  std::int64_t users = 0;
  FigureTotals totals{};
  // When the run started, in seconds since the epoch, and how long it took.
  std::int64_t runStartSeconds = 0;
  std::int64_t runMicroseconds = 0;
  // None without a history.
  std::optional<HistoryFigures> history;
};

}  // namespace mervo
