#include "history/history_schema.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mervo {

namespace {

constexpr const char* kTables = R"(
CREATE TABLE run(
  id INTEGER PRIMARY KEY,
  time INTEGER NOT NULL,
  calls_gained INTEGER NOT NULL,
  zone TEXT NOT NULL DEFAULT '');
CREATE TABLE slot_latest(
  slot INTEGER PRIMARY KEY,
  run INTEGER NOT NULL,
  name BLOB NOT NULL,
  figures BLOB NOT NULL,
  last_seen INTEGER);
CREATE TABLE slot_change(
  run INTEGER NOT NULL,
  slot INTEGER NOT NULL,
  name BLOB NOT NULL,
  figures BLOB NOT NULL,
  last_seen INTEGER,
  PRIMARY KEY(run, slot)) WITHOUT ROWID;
CREATE TABLE slot_name(
  bucket INTEGER PRIMARY KEY,
  slots BLOB NOT NULL);
CREATE TABLE list_rank(
  period TEXT NOT NULL,
  list TEXT NOT NULL,
  rank INTEGER NOT NULL,
  run INTEGER NOT NULL,
  slot INTEGER NOT NULL,
  name BLOB NOT NULL,
  PRIMARY KEY(period, list, rank)) WITHOUT ROWID;
CREATE TABLE board_total(
  id INTEGER PRIMARY KEY CHECK(id = 1),
  first_run INTEGER NOT NULL,
  calls INTEGER NOT NULL,
  ul_files INTEGER NOT NULL,
  dl_files INTEGER NOT NULL,
  ul_kbytes INTEGER NOT NULL,
  dl_kbytes INTEGER NOT NULL,
  lists_device INTEGER NOT NULL DEFAULT 0,
  lists_inode INTEGER NOT NULL DEFAULT 0);
CREATE TABLE board_record(
  kind TEXT PRIMARY KEY,
  value INTEGER NOT NULL,
  date TEXT NOT NULL,
  name BLOB);
)";

// Kept since schema 2 was first written: completeHistorySchema adds it to
// a file made before.
constexpr const char* kDayCallers = R"(
CREATE TABLE day_caller(
  name BLOB PRIMARY KEY,
  calls INTEGER NOT NULL) WITHOUT ROWID;
)";

constexpr const char* kOlderStates = R"(
CREATE TABLE slot_state(
  to_run INTEGER NOT NULL,
  slot INTEGER NOT NULL,
  from_run INTEGER NOT NULL,
  name BLOB NOT NULL,
  calls INTEGER NOT NULL,
  ul_files INTEGER NOT NULL,
  dl_files INTEGER NOT NULL,
  ul_kbytes INTEGER NOT NULL,
  dl_kbytes INTEGER NOT NULL,
  messages INTEGER NOT NULL,
  cps INTEGER NOT NULL,
  PRIMARY KEY(to_run, from_run, slot)) WITHOUT ROWID;
)";

// Schema 2 keyed the older states by (to_run, slot): a baseline's states
// lay among every state ended since, and a year's baseline read the year.
// The rows go over in the new key's order, so that its pages fill.
constexpr const char* kFromVersion2 = R"(
ALTER TABLE slot_state RENAME TO slot_state_2;
)";

constexpr const char* kCopyVersion2 = R"(
INSERT INTO slot_state(to_run, slot, from_run, name, calls, ul_files, dl_files, ul_kbytes, dl_kbytes,
                       messages, cps)
  SELECT to_run, slot, from_run, name, calls, ul_files, dl_files, ul_kbytes, dl_kbytes, messages, cps
  FROM slot_state_2 ORDER BY to_run, from_run, slot;
DROP TABLE slot_state_2;
)";

// Schema 1 kept every state by (run, slot), each from its run on until the
// slot's next row: the last row of a slot is its latest state, the others
// end where the next begins. Its words were blobs.
constexpr const char* kFromVersion1 = R"(
ALTER TABLE slot_state RENAME TO slot_state_1;
ALTER TABLE list_rank RENAME TO list_rank_1;
ALTER TABLE run RENAME TO run_1;
)";

constexpr const char* kCopyVersion1 = R"(
INSERT INTO run(id, time, calls_gained) SELECT id, time, calls_gained FROM run_1;
CREATE TABLE slot_latest_1(
  slot INTEGER PRIMARY KEY, run INTEGER NOT NULL, name BLOB NOT NULL, calls INTEGER NOT NULL,
  ul_files INTEGER NOT NULL, dl_files INTEGER NOT NULL, ul_kbytes INTEGER NOT NULL,
  dl_kbytes INTEGER NOT NULL, messages INTEGER NOT NULL, cps INTEGER NOT NULL, last_seen INTEGER);
INSERT INTO slot_latest_1(slot, run, name, calls, ul_files, dl_files, ul_kbytes, dl_kbytes, messages, cps)
  SELECT slot, run, name, calls, ul_files, dl_files, ul_kbytes, dl_kbytes, messages, cps
  FROM (SELECT *, lead(run) OVER (PARTITION BY slot ORDER BY run) AS next FROM slot_state_1)
  WHERE next IS NULL;
INSERT INTO slot_state(to_run, slot, from_run, name, calls, ul_files, dl_files, ul_kbytes, dl_kbytes,
                       messages, cps)
  SELECT next, slot, run, name, calls, ul_files, dl_files, ul_kbytes, dl_kbytes, messages, cps
  FROM (SELECT *, lead(run) OVER (PARTITION BY slot ORDER BY run) AS next FROM slot_state_1)
  WHERE next IS NOT NULL;
UPDATE slot_latest_1 SET last_seen = seen.time
  FROM (SELECT rose.slot, rose.name, max(run_1.time) AS time
        FROM (SELECT slot, run, name, calls,
                     lag(calls) OVER (PARTITION BY slot ORDER BY run) AS before,
                     lag(name) OVER (PARTITION BY slot ORDER BY run) AS named
              FROM slot_state_1) AS rose
        JOIN run_1 ON run_1.id = rose.run
        WHERE rose.calls > rose.before AND rose.name = rose.named
        GROUP BY rose.slot, rose.name) AS seen
  WHERE seen.slot = slot_latest_1.slot AND seen.name = slot_latest_1.name;
INSERT INTO list_rank(period, list, rank, run, slot, name)
  SELECT CAST(period AS TEXT), CAST(list AS TEXT), rank, run, slot, name FROM list_rank_1;
INSERT INTO board_total(id, first_run, calls, ul_files, dl_files, ul_kbytes, dl_kbytes)
  SELECT 1, coalesce(min(time), 0), coalesce(sum(calls_gained), 0), 0, 0, 0, 0 FROM run_1;
)";

void markVersion(SqliteDatabase& db) {
  db.execute(("PRAGMA user_version=" + std::to_string(kHistorySchemaVersion)).c_str());
}

// Version 1's latest states, in columns, go into slot_latest packed.
void packVersion1States(SqliteDatabase& db) {
  SqliteStatement select(
      db,
      "SELECT slot, run, name, calls, ul_files, dl_files, ul_kbytes, dl_kbytes, messages, cps,"
      " last_seen FROM slot_latest_1 ORDER BY slot");
  SqliteStatement insert(
      db, "INSERT INTO slot_latest(slot, run, name, figures, last_seen) VALUES(?1, ?2, ?3, ?4, ?5)");
  Figures figures{};
  std::string packed;
  while (select.step()) {
    // Version 1's columns lie in the figures' order.
    for (Figure figure : kFigures)
      figures[figure] = static_cast<std::int32_t>(select.integer(3 + static_cast<int>(indexOf(figure))));
    packFigures(figures, packed);
    insert.bind(1, select.integer(0)).bind(2, select.integer(1)).bind(3, select.bytes(2)).bind(4, packed);
    if (select.isNull(10)) {
      insert.bindNull(5);
    } else {
      insert.bind(5, select.integer(10));
    }
    insert.run();
  }
}

constexpr const char* kDropVersion1 = R"(
DROP TABLE slot_latest_1;
DROP TABLE slot_state_1;
DROP TABLE list_rank_1;
DROP TABLE run_1;
)";

std::uint64_t nameHash(std::string_view name) {
  std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ull;
  }
  // Spread into the high bits, which choose the bucket.
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDull;
  hash ^= hash >> 33;
  hash *= 0xC4CEB9FE1A85EC53ull;
  hash ^= hash >> 33;
  return hash;
}

constexpr int kNameEntryBytes = 6;  // the name's mark in 2 bytes, the slot in 4

void appendEntry(std::string& slots, std::uint64_t key) {
  for (int i = 0; i < 2; ++i) slots += static_cast<char>(key >> (kNameMarkShift + 8 * i));
  for (int i = 0; i < 4; ++i) slots += static_cast<char>(key >> (8 * i));
}

// How many buckets' rows go to one INSERT.
constexpr std::size_t kBucketsPerInsert = 64;

// Puts keys[first, last) in order of their 8 bits from `shift` up, in
// place: each key moved straight to its part's next free place (an
// American flag sort). 256 places to move keys to are few enough that each
// stays in the cache as it fills. Returns where each part ends.
std::array<std::size_t, 256> sortByByte(std::vector<std::uint64_t>& keys, std::size_t first, std::size_t last,
                                        int shift) {
  const auto partOf = [shift](std::uint64_t key) { return static_cast<std::size_t>(key >> shift & 0xFF); };
  std::array<std::size_t, 256> next{};
  for (std::size_t at = first; at < last; ++at) ++next[partOf(keys[at])];
  std::array<std::size_t, 256> end{};
  for (std::size_t part = 0, at = first; part < 256; ++part) {
    const std::size_t count = next[part];
    next[part] = at;
    end[part] = at += count;
  }
  for (std::size_t part = 0; part < 256; ++part) {
    while (next[part] < end[part]) {
      std::uint64_t key = keys[next[part]];
      for (std::size_t home = partOf(key); home != part; home = partOf(key))
        std::swap(key, keys[next[home]++]);
      keys[next[part]++] = key;
    }
  }
  return end;
}

// Sorts the keys in place: by their top two bytes (the bucket and the mark's
// first bits), then the few keys of each of those.
void sortNameKeys(std::vector<std::uint64_t>& keys) {
  const std::array<std::size_t, 256> parts = sortByByte(keys, 0, keys.size(), 56);
  for (std::size_t part = 0, first = 0; part < 256; first = parts[part++]) {
    const std::array<std::size_t, 256> buckets = sortByByte(keys, first, parts[part], 48);
    for (std::size_t bucket = 0, at = first; bucket < 256; at = buckets[bucket++])
      std::sort(keys.begin() + static_cast<std::ptrdiff_t>(at),
                keys.begin() + static_cast<std::ptrdiff_t>(buckets[bucket]));
  }
}

}  // namespace

void packFigures(const Figures& figures, std::string& packed) {
  packed.clear();
  for (const Figure which : kFigures) {
    const std::int32_t figure = figures[which];
    // Zigzag: a small figure of either sign takes few bytes.
    std::uint32_t value =
        (static_cast<std::uint32_t>(figure) << 1) ^ static_cast<std::uint32_t>(figure >> 31);
    while (value >= 0x80) {
      packed += static_cast<char>(value | 0x80);
      value >>= 7;
    }
    packed += static_cast<char>(value);
  }
}

void unpackFigures(std::string_view packed, Figures& figures) {
  std::size_t at = 0;
  for (const Figure which : kFigures) {
    std::int32_t& figure = figures[which];
    std::uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
      if (at == packed.size() || shift > 28) failAsDamaged("a slot's figures are damaged");
      const auto byte = static_cast<unsigned char>(packed[at++]);
      value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
      if (byte < 0x80) break;
    }
    figure = static_cast<std::int32_t>((value >> 1) ^ (0u - (value & 1)));
  }
  if (at != packed.size()) failAsDamaged("a slot's figures are damaged");
}

std::uint64_t nameKey(std::string_view name, std::int64_t slot) {
  if (slot < 0 || slot > static_cast<std::int64_t>(UINT32_MAX))
    throw std::length_error("a slot beyond the name index");
  // The bucket and the mark; the two bits between the mark and the slot stay 0.
  constexpr std::uint64_t kKept = ~std::uint64_t{0} << kNameMarkShift;
  return (nameHash(name) & kKept) | static_cast<std::uint64_t>(slot);
}

std::vector<std::uint64_t> nameEntries(std::uint64_t bucket, std::string_view slots) {
  std::vector<std::uint64_t> keys;
  if (slots.size() % kNameEntryBytes != 0) failAsDamaged("the name index is damaged");
  for (std::size_t at = 0; at < slots.size(); at += kNameEntryBytes) {
    std::uint64_t key = bucket << kNameBucketShift;
    for (int i = 0; i < kNameEntryBytes; ++i) {
      const auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(slots[at + i]));
      key |= i < 2 ? byte << (kNameMarkShift + 8 * i) : byte << (8 * (i - 2));
    }
    keys.push_back(key);
  }
  return keys;
}

std::string nameEntriesBytes(std::uint64_t bucket, const std::vector<std::uint64_t>& keys) {
  std::string slots;
  for (const std::uint64_t key : keys) {
    if (nameBucket(key) == bucket) appendEntry(slots, key);
  }
  return slots;
}

void writeNameIndex(SqliteDatabase& db, std::vector<std::uint64_t>& keys) {
  sortNameKeys(keys);
  std::vector<std::pair<std::uint64_t, std::string>> rows;
  std::optional<SqliteStatement> full;
  auto flush = [&] {
    if (rows.empty()) return;
    std::optional<SqliteStatement> last;
    if (rows.size() < kBucketsPerInsert || !full) {
      std::string sql = "INSERT OR REPLACE INTO slot_name(bucket, slots) VALUES";
      for (std::size_t i = 0; i < rows.size(); ++i)
        sql += (i ? ",(?" : "(?") + std::to_string(2 * i + 1) + ",?" + std::to_string(2 * i + 2) + ")";
      (rows.size() < kBucketsPerInsert ? last : full).emplace(db, sql.c_str());
    }
    SqliteStatement& insert = rows.size() < kBucketsPerInsert ? *last : *full;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      insert.bind(static_cast<int>(2 * i + 1), static_cast<std::int64_t>(rows[i].first));
      insert.bind(static_cast<int>(2 * i + 2), rows[i].second);
    }
    insert.run();
    rows.clear();
  };
  for (std::size_t at = 0; at < keys.size();) {
    const std::uint64_t bucket = nameBucket(keys[at]);
    std::string slots;
    for (; at < keys.size() && nameBucket(keys[at]) == bucket; ++at) {
      if (at > 0 && keys[at] == keys[at - 1]) continue;
      appendEntry(slots, keys[at]);
    }
    rows.emplace_back(bucket, std::move(slots));
    if (rows.size() == kBucketsPerInsert) flush();
  }
  flush();
}

void createHistorySchema(SqliteDatabase& db) {
  db.execute(kTables);
  db.execute(kOlderStates);
  db.execute(kDayCallers);
  markVersion(db);
}

bool historySchemaComplete(SqliteDatabase& db) {
  return db.integer("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'day_caller'") > 0;
}

void checkHistoryTables(SqliteDatabase& db) {
  for (const char* table : {"run", "slot_latest", "slot_change", "slot_name", "list_rank", "board_total",
                            "board_record", "day_caller", "slot_state"}) {
    db.execute((std::string("SELECT 1 FROM ") + table + " LIMIT 0").c_str());
  }
}

void completeHistorySchema(SqliteDatabase& db) {
  if (!historySchemaComplete(db)) db.execute(kDayCallers);
}

void upgradeHistorySchema(SqliteDatabase& db, std::int64_t version) {
  if (version == 2) {
    completeHistorySchema(db);
    db.execute(kFromVersion2);
    db.execute(kOlderStates);
    db.execute(kCopyVersion2);
  }
  if (version == 1) {
    db.execute(kFromVersion1);
    db.execute(kTables);
    db.execute(kOlderStates);
    db.execute(kDayCallers);
    db.execute(kCopyVersion1);
    packVersion1States(db);
    db.execute(kDropVersion1);
    indexNames(db);
  }
  markVersion(db);
}

void indexNames(SqliteDatabase& db) {
  std::vector<std::uint64_t> keys;
  SqliteStatement select(db, "SELECT slot, name FROM slot_latest WHERE name != x''");
  while (select.step()) keys.push_back(nameKey(select.bytes(1), select.integer(0)));
  writeNameIndex(db, keys);
}

}  // namespace mervo
