#pragma once
// The tables of the history file, made for a new file and brought up to
// date from an older one, each in the caller's transaction.
//
//   run(id, time, calls_gained, zone)
//       one row per recorded run, as long as a period, keep_days or the
//       calls chart counts from it
//   slot_latest(slot, run, name, calls, ul_files, dl_files, ul_kbytes,
//               dl_kbytes, messages, cps, last_seen)
//       each slot's state as of the last run that changed it, read in slot
//       order alongside the scan; last_seen is the time of the run at
//       which its calls last rose (NULL: not since the history began)
//   slot_change(run, slot, name, calls, ..., last_seen)
//       a newer state than slot_latest's, set at run `run`: a night's
//       changes are appended here in one place, and each night moves one
//       seventh of the slots' changes into slot_latest, so that no night
//       rewrites the whole of it. A slot's latest state is its row here
//       with the highest run, or else its row in slot_latest
//   slot_name(name, slot)
//       the slots whose latest state has the name (one in users.tor, and
//       those past its end that it had before it was packed): a user whose
//       record moved is found by it
//   slot_state(to_run, slot, from_run, name, calls, ...)
//       an older state: the slot held it from run from_run until run
//       to_run changed it. Keyed by (to_run, slot), so that a night's
//       replaced states go in one place and the states a baseline run
//       holds are one range (to_run above it)
//   list_rank(period, list, rank, run, slot, name)
//       the entries the last run wrote
//   board_total(first_run, calls, ul_files, dl_files, ul_kbytes, dl_kbytes,
//               lists_device, lists_inode)
//       one row: when the history began, what the board gained since, and
//       which file the last run's first period list was (0: none)
//   board_record(kind, value, date, name)
//       the board's best day, week and month by calls, and the day's
//       record holder, and the running totals of the last run's day, week
//       and month (people_store.h)
//   day_caller(name, calls)
//       the calls each user gained on the last run's day, by that day's
//       runs

#include <cstdint>

#include "history/sqlite_database.h"

namespace mervo {

inline constexpr std::int64_t kHistorySchemaVersion = 2;

// Makes every table of the schema in an empty file and marks it.
void createHistorySchema(SqliteDatabase& db);
// Brings a file of schema `version` (older than this one) up to date, its
// history intact.
void upgradeHistorySchema(SqliteDatabase& db, std::int64_t version);
// Whether a file of this schema has every table; one made before the day's
// callers were kept lacks theirs, which completeHistorySchema adds (in the
// caller's transaction).
bool historySchemaComplete(SqliteDatabase& db);
// Reads nothing from each table of the schema, so that one a SysOp dropped
// is told when the file is opened, before anything is written, not when the
// run first needs it.
void checkHistoryTables(SqliteDatabase& db);
void completeHistorySchema(SqliteDatabase& db);
// Fills slot_name from slot_latest: once the first run's states are in,
// where one sort costs less than keeping it up as they go in.
void indexNames(SqliteDatabase& db);

}  // namespace mervo
