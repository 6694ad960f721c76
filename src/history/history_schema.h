#pragma once
// The tables of the history file, made for a new file and brought up to
// date from an older one, each in the caller's transaction.
//
//   run(id, time, calls_gained, zone)
//       one row per recorded run, as long as a period, keep_days or the
//       calls chart counts from it
//   slot_latest(slot, run, name, figures, last_seen)
//       each slot's state as of the last run that changed it, read in slot
//       order alongside the scan: its seven figures in one blob (see
//       packFigures), so that a row costs SQLite few columns; last_seen is
//       the time of the run at which its calls last rose (NULL: not since
//       the history began)
//   slot_change(run, slot, name, figures, last_seen)
//       a newer state than slot_latest's, set at run `run`: a night's
//       changes are appended here in one place, and each night moves one
//       seventh of the slots' changes into slot_latest, so that no night
//       rewrites the whole of it. A slot's latest state is its row here
//       with the highest run, or else its row in slot_latest
//   slot_name(bucket, slots)
//       by a hash of the name, the slots whose latest state has it (one in
//       users.tor, and those past its end that it had before it was
//       packed), and a few of other names of the same bucket: a user whose
//       record moved is found by it (see nameKey)
//   slot_state(to_run, slot, from_run, name, calls, ...)
//       an older state: the slot held it from run from_run until run
//       to_run changed it. Keyed by (to_run, from_run, slot), so that a
//       night's replaced states go in one place, at the end, and the
//       states a baseline run holds are, for each later to_run, one range
//       (from_run up to it): a baseline a year back costs the states it
//       holds, not every state the year ended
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
#include <string>
#include <string_view>
#include <vector>

#include "history/period_rules.h"
#include "history/sqlite_database.h"

namespace mervo {

inline constexpr std::int64_t kHistorySchemaVersion = 3;

// Makes every table of the schema in an empty file and marks it.
void createHistorySchema(SqliteDatabase& db);
// Brings a file of schema `version` (older than this one) up to date, its
// history intact.
void upgradeHistorySchema(SqliteDatabase& db, std::int64_t version);
// Whether the file has every table; a schema 2 file made before the day's
// callers were kept lacks theirs, which completeHistorySchema adds (in the
// caller's transaction; the upgrade from schema 2 does it too).
bool historySchemaComplete(SqliteDatabase& db);
// Reads nothing from each table of the schema, so that one a SysOp dropped
// is told when the file is opened, before anything is written, not when the
// run first needs it.
void checkHistoryTables(SqliteDatabase& db);
void completeHistorySchema(SqliteDatabase& db);
// A state's seven figures as slot_latest and slot_change keep them: each a
// zigzag base-128 varint, in the order of Figure. Unpacking a blob that is
// not one fails as a damaged file.
void packFigures(const Figures& figures, std::string& packed);
void unpackFigures(std::string_view packed, Figures& figures);

// slot_name: the slots by name, in buckets of a 64-bit hash of the name
// (its top 14 bits: a million users fill a bucket's row with some 60
// entries, a few thousand leave most buckets one). A bucket's row holds its
// entries in order, 6 bytes each: the hash's next 16 bits, the name's
// mark, and the slot, both little-endian. A key holds the same in a
// number: the bucket, the mark and the slot from the top down (bits 63-50,
// 49-34 and 31-0), so that keys sort as the entries lie.
inline constexpr int kNameBucketShift = 50;
inline constexpr int kNameMarkShift = 34;
std::uint64_t nameKey(std::string_view name, std::int64_t slot);
inline std::uint64_t nameBucket(std::uint64_t key) {
  return key >> kNameBucketShift;
}
inline std::int64_t nameSlot(std::uint64_t key) {
  return static_cast<std::int64_t>(key & 0xFFFFFFFFu);
}
// Whether two keys are of the same name, as far as the hash tells.
inline bool sameNameMark(std::uint64_t a, std::uint64_t b) {
  return (a >> 32) == (b >> 32);
}
// The keys of a bucket's row, and the row of `bucket`'s keys among `keys` (in order).
std::vector<std::uint64_t> nameEntries(std::uint64_t bucket, std::string_view slots);
std::string nameEntriesBytes(std::uint64_t bucket, const std::vector<std::uint64_t>& keys);
// Puts the buckets of `keys` (sorted here, each once) in place of those rows: one
// pass once the first run's states are in, where a sort of fixed-size keys
// costs far less than keeping up an index of names as they go in.
void writeNameIndex(SqliteDatabase& db, std::vector<std::uint64_t>& keys);
// Fills slot_name from slot_latest.
void indexNames(SqliteDatabase& db);

}  // namespace mervo
