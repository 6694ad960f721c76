#pragma once
// The history's part of a list run: it opens and checks the history before
// anything is written, takes every record of the scan, writes each period's
// seven lists for the caller to commit with the nine, and, once they are
// committed, records the run in one transaction.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/local_calendar.h"
#include "base/pending_signal.h"
#include "config/setup_config.h"
#include "files/file_system.h"
#include "history/board_history_view.h"
#include "history/board_people.h"
#include "history/history_store.h"
#include "history/period_rules.h"
#include "lists/top_tables.h"
#include "settings/history_settings.h"
#include "userfile/user_record.h"

namespace mervo {

// The run's time, the calendar its periods follow, and where SQLite finds
// the file system's relative names ("" for the current directory). While
// another program holds the file (a sqlite3 shell's transaction), the run
// waits at most `lockWait` in all (none: as long as it takes), and tells
// `waitBegins` (the history's name as spelt on the disk, the longest wait)
// as the wait starts.
struct HistoryClock {
  const LocalCalendar& calendar;
  std::int64_t now = 0;
  std::string databaseDirectory;
  std::optional<std::chrono::milliseconds> lockWait = {};
  std::function<void(const std::string& path, std::chrono::milliseconds longest)> waitBegins = {};
  std::string zone = {};  // the board's time zone as mervo.ini names it; "" for the system's
};

class HistoryRun {
 public:
  // Opens mervo/history.db (found as DOS finds it; created when missing)
  // in the current directory, the Tornado directory, whose lock the caller
  // holds. A file the history cannot use fails here, with words. `now` is
  // the run's time in seconds since the epoch.
  HistoryRun(FileSystem& fs, const HistorySettings& settings, const HistoryClock& clock,
             PendingSignal pendingSignal);
  ~HistoryRun();

  // Starts a pass over users.tor of `recordTotal` records: the stored states
  // are walked again from the first, and the periods' tables start empty.
  void beginPass(std::int64_t recordTotal);
  // Takes record `slot` of the scan; slots come in increasing order.
  void offer(std::int64_t slot, const UserRecord& record, const InclusionRule& rule);
  // The same, of the facts of the record the history reads.
  void offer(std::int64_t slot, std::string_view name, std::int32_t accessLevel, const Figures& figures,
             const InclusionRule& rule);

  // Writes and prepares the periods' lists beside the all-time ones, to be
  // committed together with the nine.
  std::vector<std::unique_ptr<OutputFile>> writePeriodLists(FileSystem& fs) const;

  // Writes and prepares topquiet.lst and unseen.lst, to be committed
  // together with the nine.
  std::vector<std::unique_ptr<OutputFile>> writeQuietLists(FileSystem& fs) const;

  // Records the run, after the lists are committed: one transaction, or
  // nothing at all. Fills the view.
  void record(const TopTables& allTime);

  // What the web page shows; filled by record().
  const BoardHistoryView& view() const { return view_; }
  // Lines of words for the SysOp (a clock that was ahead, another time zone).
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  struct PeriodState {
    Period period;
    std::int64_t start = 0;      // the period's first second
    bool countsFromNow = false;  // the baseline is the run being made: nothing gained
    bool firstOfPeriod = false;  // no run before this one counted in the period
    StoredRun baseline;
    TopTables tables;
    FigureTotals gained{};
  };

  bool signalled() const;
  // Opens the store and reads what the run counts from.
  void open(const HistoryClock& clock, const HistorySettings& settings);
  void foldRunsAhead(std::vector<StoredRun>& runs);
  void readBaselines(const std::vector<StoredRun>& runs, const HistorySettings& settings);
  // Reads what the board's people count from: the records, and the day's
  // callers when the last run was made today.
  void openPeople(const std::vector<StoredRun>& runs, std::optional<std::int64_t> lastRecorded,
                  const HistorySettings& settings);
  bool readNextState();
  // The slot's state at run `run` and, where the slot then held another
  // name, the state the user of this name had then in whatever slot.
  bool stateAt(std::int64_t run, SlotState& state);
  bool namedStateAt(std::int64_t run, SlotState& state);
  // The latest states of the offered user's name, in whatever slots: read
  // once for the record, however many periods ask.
  const std::vector<StoredState>& latestOfName();
  // What the history knew of the user at the last run: `before`'s last
  // seen and the calls of the day they were seen on.
  Seen seenBefore(const StoredState* before) const;
  void offerToPeriods(std::int64_t slot, std::int32_t accessLevel, const InclusionRule& rule, bool unchanged);
  std::vector<StoredRank> ranksOf(const TopTables& allTime) const;
  RunRecord runRecord();
  void fillView(const TopTables& allTime, const std::vector<StoredRank>& previous);
  void fillCallsPerDay(const std::vector<StoredRun>& runs, std::int64_t firstRun);
  std::string localTime(std::int64_t time) const;
  // Says when the periods start over or count from far back: a new history
  // beside period lists, a history older than the lists, a long gap.
  void sayWhereThePeriodsStand(FileSystem& fs, const HistorySettings& settings);
  std::string sinceWords() const;

  const LocalCalendar& calendar_;
  FileSystem& fs_;
  PendingSignal pendingSignal_;
  std::string path_;
  std::unique_ptr<HistoryStore> store_;
  std::int64_t time_ = 0;  // the time the run is recorded at
  std::string zone_;
  bool firstRun_ = true;
  std::int64_t thisRun_ = 1;
  std::int64_t foldFrom_ = 0;         // the first run dated ahead of this one; 0 for none
  std::int64_t callsAhead_ = 0;       // the calls those runs gained
  std::int64_t keepFrom_ = 0;         // what the periods and keep_days count from
  std::int64_t keepRunsFrom_ = 0;     // and the calls chart
  std::optional<StoredRun> lastRun_;  // the last run kept
  std::string firstList_;             // the first period list's path; "" without periods
  std::vector<PeriodState> periods_;

  StoredState next_;  // the next row of the stored states, when haveNext_
  bool haveNext_ = false;
  StoredState last_;
  bool hasLast_ = false;
  PastStates past_;
  std::size_t pastAt_ = 0;
  std::size_t pastEnd_ = 0;
  // The older states by name, made at the first name that moved: each a
  // hash of the name (the high half) and the state's place, in order. A
  // year's states are about as many as the board's users, too many for a
  // node of a map each.
  std::vector<std::uint64_t> pastNames_;
  bool pastNamed_ = false;
  SlotState now_;
  std::vector<StoredState> named_;  // latestOfName()'s, when namedRead_
  bool namedRead_ = false;
  SlotState base_;
  std::int64_t callsGained_ = 0;
  FigureTotals boardGained_{};
  FigureTotals boardTotals_{};
  ChangedStates changed_;
  ChangedStates replaced_;
  Renames renames_;
  std::int64_t slotCount_ = 0;
  std::vector<StoredRank> previousRanks_;
  // The board's people: what the run counts from, and what it found.
  PeopleRun peopleRun_;
  std::optional<BoardPeople> people_;
  RecordBook records_;
  RecordsSet recordsSet_;  // by the run being made
  // The book with this run's calls, and what they set, from the scan's end.
  RecordBook recordedBook_;
  RecordsSet recordedSet_;
  bool recordingStarted_ = false;  // the store writes the run on its thread
  std::int64_t todayStart_ = 0;
  bool newDay_ = true;     // the last run was made on another day
  DayCallers dayCallers_;  // of the last run's day, when that is this run's
  DayCallers seenNow_;     // those whose calls rose, with their day's calls
  BoardHistoryView view_;
  std::vector<std::string> notes_;
};

}  // namespace mervo
