#pragma once
// The lists of the users who have gone quiet (quiet_rules.h):
// mervo/topquiet.lst, the ten who called most, for a display script to
// show ("the regulars we miss"), and mervo/unseen.lst, every one of them,
// for the SysOp.
//
// topquiet.lst is a top-10 list file as the callers list is: ranked by
// all-time calls, ties in slot order, the callers list's SysOp and CoSysOp
// flags, but each entry's value line is the whole days since the user was
// last seen. unseen.lst is a plain table, longest away first.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/local_calendar.h"
#include "files/file_system.h"
#include "history/board_history_view.h"
#include "history/quiet_bands.h"
#include "history/quiet_intake.h"
#include "lists/top_list.h"

namespace mervo {

class QuietLists {
 public:
  // For a pass over `recordTotal` records, quiet after `quietDays`, in a
  // history that began at `firstRun`.
  QuietLists(std::int64_t recordTotal, int quietDays, std::int64_t firstRun);

  // Takes a user who has gone quiet, slots in increasing order;
  // `listedOnTop`: the callers list's inclusion rule lets them in.
  void add(std::int64_t slot, std::string_view name, std::int32_t calls,
           const std::optional<std::int64_t>& lastSeen, std::int64_t daysAway, bool listedOnTop);

  std::size_t size() const { return count_; }
  const TopList& topList() const { return top_; }
  // unseen.lst: a header line, a line per quiet user (slot, name, all-time
  // calls, the local date last seen, or "before" the history's first run's
  // date), longest away first (then the most calls, then slot order), and
  // a line with their count. CR LF; names as users.tor has them.
  std::string unseenBytes(const LocalCalendar& calendar) const;
  // The same bytes handed to `write` a piece at a time: on a large board
  // whose users have all gone quiet the file is large.
  void writeUnseen(const LocalCalendar& calendar, const std::function<void(std::string_view)>& write) const;
  // What writes those bytes, with the calendar's part done: it may run on
  // another thread, as long as the lists take no more users meanwhile.
  using PieceWriter = std::function<void(std::string_view)>;
  std::function<void(const PieceWriter&)> unseenWriter(const LocalCalendar& calendar) const;
  // The entries of topquiet.lst, in its order.
  std::vector<QuietUser> topUsers(const LocalCalendar& calendar) const;

 private:
  // A user's last-seen time is one of the few runs' times (or none since
  // the history began): the users are kept in a group per time, the group
  // knowing its days away, in unseen.lst's order within it.
  struct Group {
    std::optional<std::int64_t> lastSeen;
    std::int64_t daysAway;
    QuietBands users;
  };

  // A group as unseen.lst shows it: its users, and the words of their
  // last-seen column.
  struct ShownGroup {
    const QuietBands* users;
    std::string seen;
  };

  std::uint32_t groupOf(const std::optional<std::int64_t>& lastSeen, std::int64_t daysAway);
  // The groups in unseen.lst's order: not seen since the history began,
  // then the earliest seen.
  std::vector<ShownGroup> shownGroups(const LocalCalendar& calendar) const;

  int quietDays_;
  std::int64_t firstRun_;
  TopList top_;
  std::size_t count_ = 0;
  std::deque<Group> groups_;  // where they are for good: the intake points at their bands
  std::unordered_map<std::int64_t, std::uint32_t> seenGroups_;  // by last-seen time
  std::optional<std::uint32_t> unseenGroup_;                    // not seen since the history began
  std::uint32_t lastGroup_ = 0;                                 // the last user's, when there is one
  // Before the groups' bands are read, what it holds goes in (settle), in
  // the lists' const calls too. Last, as it goes first: its thread may be
  // putting users in the groups' bands.
  mutable QuietIntake intake_;
};

// Writes topquiet.lst and unseen.lst, in that order, for the caller to
// prepare and commit together with the other lists. Where the file system
// lets it, unseen.lst is written on threads of its own while the caller
// goes on, and is complete when it is flushed or prepared; the lists take
// no more users until then.
std::vector<std::unique_ptr<OutputFile>> writeQuietLists(const QuietLists& lists,
                                                         const LocalCalendar& calendar, FileSystem& fs);

}  // namespace mervo
