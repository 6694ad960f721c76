#pragma once
// One top-10 table: the rows of one list in row order, of which only the
// ones a full ranking could put in the list file are kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mervo {

// A list file shows at most this many entries.
inline constexpr std::size_t kTopEntriesWritten = 10;

// One row: the texts that go into the list file, and the numbers they stand
// for, by which the rows are ranked. An empty row has empty texts and ranks
// as 0. A list that shows another figure than it ranks by (the quiet list
// ranks by calls and shows the days away) has that figure's text as its
// primary text.
struct TopRow {
  std::string name;
  std::string primary;
  std::string secondary;  // three-column lists only
  std::int64_t rowNumber = 0;
  std::int64_t slot = 0;  // the user's record number, where the caller gave it
  std::int64_t primaryValue = 0;
  std::int64_t secondaryValue = 0;
};

// The values a row ranks by: the primary one, then (in three-column lists)
// the secondary one.
struct RankValues {
  std::int64_t primary = 0;
  std::int64_t secondary = 0;
};

// True when a row with these values ranks ahead of `row`, which came earlier
// in row order: only strictly greater values move a row up.
inline bool ranksAhead(RankValues values, const TopRow& row) {
  if (values.primary != row.primaryValue) return values.primary > row.primaryValue;
  return values.secondary > row.secondaryValue;
}

// The ranking is a stable sort, descending by the primary value, then (in
// three-column lists) by the secondary value, equal rows in row order. As
// only the first ten rows of that order can be written, the table keeps just
// the best ten of the rows seen so far, already in that order: every row
// that drops out has ten rows ahead of it that stay ahead.
// What kind of table: TopList(capacity, {.threeColumns = true}).
struct TopListOptions {
  // Rows carry a secondary figure, which also breaks ties.
  bool threeColumns = false;
  // The callers table counts all its rows from the start, every row empty
  // until it is set; the others count the rows added.
  bool countsEveryRow = false;
};

class TopList {
 public:
  // A table with room for `capacity` rows.
  TopList(std::int64_t capacity, TopListOptions options);

  bool threeColumns() const { return threeColumns_; }
  // Capacity for the callers table, else the entries added so far.
  std::int64_t rowCount() const { return countsEveryRow_ ? capacity_ : filled_; }

  // Fills the next free row for the user of record `slot`. RunError 9
  // when the table is full.
  void add(std::string_view name, std::int32_t primary, std::int32_t secondary = 0, std::int64_t slot = 0) {
    // Most rows of a large table rank below the ten kept: only counted.
    if (filled_ < capacity_ && best_.size() >= kTopEntriesWritten &&
        !ranksAhead({.primary = primary, .secondary = threeColumns_ ? secondary : 0}, best_.back())) {
      ++filled_;
      return;
    }
    addRow(name, primary, secondary, slot);
  }
  // Fills the next free row, ranked by `primary` as add() ranks it, with
  // `shown` on its value line.
  void addShowing(std::string_view name, std::int32_t primary, std::int64_t shown, std::int64_t slot);
  // Fills row `rowNumber` of the callers table; the rows skipped since the
  // last one set stay empty. Rows are set in increasing order.
  void set(std::int64_t rowNumber, std::string_view name, std::int32_t primary);

  // The first rows of the ranked table, at most ten, best first: exactly the
  // entries of the list file.
  std::vector<TopRow> topRows() const;

 private:
  void addRow(std::string_view name, std::int32_t primary, std::int32_t secondary, std::int64_t slot);
  void fill(std::string_view name, RankValues values, std::int64_t slot, std::int64_t shown);
  void skipEmptyRows(std::int64_t count);

  std::vector<TopRow> best_;
  std::int64_t capacity_;
  std::int64_t filled_ = 0;  // rows 1 to filled_ have been ranked
  bool threeColumns_;
  bool countsEveryRow_;
};

}  // namespace mervo
