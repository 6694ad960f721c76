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
  // Gained since the history began: they only ever grow, whatever happens
  // to the users who made them.
  std::int64_t calls = 0;
  std::int64_t ulFiles = 0;
  std::int64_t dlFiles = 0;
  std::int64_t ulBytes = 0;
  std::int64_t dlBytes = 0;
  // Users who called within each window of kActiveWindows, in days.
  std::array<std::int64_t, kActiveWindows.size()> activeUsers = {};
};

struct MetricsFigures {
  // The users listed and the totals of those the statistics count (the
  // same figures as stat.lst): they fall when users are deleted.
  std::int64_t users = 0;
  std::int64_t calls = 0;
  std::int64_t ulFiles = 0;
  std::int64_t dlFiles = 0;
  std::int64_t ulBytes = 0;
  std::int64_t dlBytes = 0;
  std::int64_t messages = 0;
  // When the run started, in seconds since the epoch, and how long it took.
  std::int64_t runStartSeconds = 0;
  std::int64_t runMicroseconds = 0;
  // None without a history.
  std::optional<HistoryFigures> history;
};

}  // namespace mervo
