#pragma once
// The list run: setup.dat, the Tornado directory, a pass over users.tor
// (another while the BBS changes it under the scan), then the nine list
// files, the periods' lists and the web page.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/local_calendar.h"
#include "base/pending_signal.h"
#include "base/run_error.h"
#include "files/file_system.h"
#include "lists/list_files.h"
#include "settings/history_settings.h"

namespace mervo {

// How many passes over users.tor a run makes at most while the BBS keeps
// changing it under the scan.
inline constexpr int kMaxListPasses = 5;

// About how many bytes of the user list are handed to its file at a time.
inline constexpr std::size_t kUserListFlushThreshold = std::size_t{1} << 20;

// Runs the list run up to (not including) the closing screen. Moves
// `location` on as the steps go. The nine list files are written to
// temporary files and replace the old ones together at the very end, or
// not at all. `pendingSignal` is asked between records and once more just
// before that; a signal abandons the run (ProgramInterrupted) and changes
// no file. The user list is handed to its file in pieces of about
// `flushThreshold` bytes; a failing write reports the location of the line
// that sent its piece. When mervo.ini in the start directory asks for it,
// the web page of the lists (and its JSON copy) follows them, made at
// `madeAt` (see WebPageFacts). A users.tor that changes during a pass
// (between its scan and the commit, or by the end of the commit) is
// scanned again, up to kMaxListPasses passes, then RunError 70 with words.
// Before anything is written, a page or JSON copy that is one of the
// program's own files (the history's among them, with [history] or
// without), a JSON copy that is the page itself, and a link on the way to
// an output that the running user or root did not make, or that leads
// nowhere, are RunError 75.
//
// With a [metrics] section, the board's figures for Prometheus follow the
// page, in a file of their own named and checked like the page's; it may
// not be the page or its JSON copy either.
//
// With a [history] section, the run also opens mervo/history.db before it
// writes anything, writes each period's seven lists with the nine (one
// set), and records itself once they are committed, from the pass that
// stands.
// The seven lists of one period that a run wrote.
struct WrittenPeriodLists {
  std::string period;              // "week"
  std::vector<std::string> lists;  // "mervo/topcallw.lst" and on, as spelt on the disk, in the order written
};

struct ListRunOutcome {
  std::int64_t users = 0;                   // how many were listed
  std::string page;                         // the web page as mervo.ini names it; "" when none was written
  std::string json;                         // its JSON copy, the same way
  std::string metrics;                      // the figures for Prometheus, the same way
  std::vector<WrittenPeriodLists> periods;  // the periods asked for, in the order day, week, month, year
  std::vector<std::string> quietLists;  // topquiet.lst and unseen.lst as spelt on the disk, with a history
  std::vector<std::string> notes;       // lines for the SysOp, such as a clock that went back
};

// What the history needs beyond the file system: the run's time and the
// local calendar its periods follow (no history without one).
struct HistoryInputs {
  const LocalCalendar* calendar = nullptr;  // the system's local time
  std::int64_t now = 0;                     // seconds since the epoch; the figures for monitoring tell it too
  // SQLite opens its file itself: where the file system's relative names
  // lie on the disk; empty for the current directory.
  std::string databaseDirectory = {};
  // How long the history waits in all for another program that holds it
  // (a sqlite3 shell's transaction), and whom it tells as the wait starts
  // (the file as spelt on the disk, the longest wait); none waits as long
  // as it takes.
  std::optional<std::chrono::milliseconds> lockWait = {};
  std::function<void(const std::string& path, std::chrono::milliseconds longest)> waitBegins = {};
  // The calendar of a zone that [history]'s time_zone names, and whether
  // the zone database has it; none where zones cannot be named.
  std::function<std::unique_ptr<LocalCalendar>(const std::string& zone)> calendarFor = nullptr;
  std::function<bool(const std::string& zone)> zoneKnown = nullptr;
};

// A clock that only goes forward, for how long a run takes; none gives 0.
using SteadyClock = std::function<std::chrono::nanoseconds()>;

ListRunOutcome runListRun(FileSystem& fs, ErrorLocation& location, const PendingSignal& pendingSignal,
                          std::size_t flushThreshold = kUserListFlushThreshold,
                          const std::optional<BoardMoment>& madeAt = std::nullopt,
                          const HistoryInputs& clock = {}, const SteadyClock& steadyClock = {});

}  // namespace mervo
