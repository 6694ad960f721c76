#include "history/history_schema.h"

#include <string>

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
  calls INTEGER NOT NULL,
  ul_files INTEGER NOT NULL,
  dl_files INTEGER NOT NULL,
  ul_kbytes INTEGER NOT NULL,
  dl_kbytes INTEGER NOT NULL,
  messages INTEGER NOT NULL,
  cps INTEGER NOT NULL,
  last_seen INTEGER);
CREATE TABLE slot_change(
  run INTEGER NOT NULL,
  slot INTEGER NOT NULL,
  name BLOB NOT NULL,
  calls INTEGER NOT NULL,
  ul_files INTEGER NOT NULL,
  dl_files INTEGER NOT NULL,
  ul_kbytes INTEGER NOT NULL,
  dl_kbytes INTEGER NOT NULL,
  messages INTEGER NOT NULL,
  cps INTEGER NOT NULL,
  last_seen INTEGER,
  PRIMARY KEY(run, slot)) WITHOUT ROWID;
CREATE TABLE slot_name(
  name BLOB NOT NULL,
  slot INTEGER NOT NULL,
  PRIMARY KEY(name, slot)) WITHOUT ROWID;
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
  PRIMARY KEY(to_run, slot)) WITHOUT ROWID;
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
INSERT INTO slot_latest(slot, run, name, calls, ul_files, dl_files, ul_kbytes, dl_kbytes, messages, cps)
  SELECT slot, run, name, calls, ul_files, dl_files, ul_kbytes, dl_kbytes, messages, cps
  FROM (SELECT *, lead(run) OVER (PARTITION BY slot ORDER BY run) AS next FROM slot_state_1)
  WHERE next IS NULL;
INSERT INTO slot_state(to_run, slot, from_run, name, calls, ul_files, dl_files, ul_kbytes, dl_kbytes,
                       messages, cps)
  SELECT next, slot, run, name, calls, ul_files, dl_files, ul_kbytes, dl_kbytes, messages, cps
  FROM (SELECT *, lead(run) OVER (PARTITION BY slot ORDER BY run) AS next FROM slot_state_1)
  WHERE next IS NOT NULL;
UPDATE slot_latest SET last_seen = seen.time
  FROM (SELECT rose.slot, rose.name, max(run_1.time) AS time
        FROM (SELECT slot, run, name, calls,
                     lag(calls) OVER (PARTITION BY slot ORDER BY run) AS before,
                     lag(name) OVER (PARTITION BY slot ORDER BY run) AS named
              FROM slot_state_1) AS rose
        JOIN run_1 ON run_1.id = rose.run
        WHERE rose.calls > rose.before AND rose.name = rose.named
        GROUP BY rose.slot, rose.name) AS seen
  WHERE seen.slot = slot_latest.slot AND seen.name = slot_latest.name;
INSERT INTO list_rank(period, list, rank, run, slot, name)
  SELECT CAST(period AS TEXT), CAST(list AS TEXT), rank, run, slot, name FROM list_rank_1;
INSERT INTO board_total(id, first_run, calls, ul_files, dl_files, ul_kbytes, dl_kbytes)
  SELECT 1, coalesce(min(time), 0), coalesce(sum(calls_gained), 0), 0, 0, 0, 0 FROM run_1;
DROP TABLE slot_state_1;
DROP TABLE list_rank_1;
DROP TABLE run_1;
)";

void markVersion(SqliteDatabase& db) {
  db.execute(("PRAGMA user_version=" + std::to_string(kHistorySchemaVersion)).c_str());
}

}  // namespace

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
  if (version == 1) {
    db.execute(kFromVersion1);
    db.execute(kTables);
    db.execute(kOlderStates);
    db.execute(kDayCallers);
    db.execute(kCopyVersion1);
    indexNames(db);
  }
  markVersion(db);
}

void indexNames(SqliteDatabase& db) {
  db.execute(
      "INSERT OR IGNORE INTO slot_name(name, slot) SELECT name, slot FROM slot_latest"
      " WHERE name != x'' ORDER BY name, slot");
}

}  // namespace mervo
