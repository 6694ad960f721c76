#pragma once
// What a list run learns of the board's people as it takes each user:
// when each was last seen, who has gone quiet, how many still call, and
// who called most on the run's day. Fed by the history's pass alongside
// the period lists, from the states it reads for them: no read of its own.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/local_calendar.h"
#include "history/board_records.h"
#include "history/last_seen.h"
#include "history/quiet_lists.h"
#include "history/quiet_rules.h"

namespace mervo {

struct PeopleRun {
  std::int64_t time = 0;  // the run being made
  bool first = false;     // the history's first run
  // The latest run before it (none on the first run, or when every run
  // was dated ahead of it and is folded into it).
  std::optional<std::int64_t> previousRun;
  std::int64_t firstRun = 0;  // the history's first run: `time` on it
  int quietDays = 30;
  bool weekStartsOnSunday = false;
  std::int64_t recordTotal = 0;
};

class BoardPeople {
 public:
  BoardPeople(const LocalCalendar& calendar, const PeopleRun& run);

  // Takes record `slot` (slots in increasing order) with its all-time
  // `calls`, the calls it gained since the last run, and `before`, what the
  // history knew of the user (found across a slot change as the periods
  // find it). `listedOnTop`: the callers list's inclusion rule lets the
  // user in. Returns what the history keeps of the user now.
  Seen take(std::int64_t slot, std::string_view name, std::int32_t calls, std::int64_t gainedCalls,
            const Seen& before, bool listedOnTop);

  const QuietLists& quiet() const { return quiet_; }
  const std::array<std::int64_t, kActiveWindows.size()>& activeUsers() const { return active_.counts(); }
  // The run as the records take it, the board having gained `calls`; none
  // when the run counts for no record.
  std::optional<RecordedCalls> recordedCalls(std::int64_t calls) const;

 private:
  const LocalCalendar& calendar_;
  DayCounter days_;
  SeeingRun seeing_;
  QuietRules rules_;
  bool weekStartsOnSunday_;
  QuietLists quiet_;
  ActiveCallers active_;
  std::optional<RecordMark> dayLeader_;
};

}  // namespace mervo
