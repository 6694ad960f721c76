#include "lists/top_list.h"

#include <algorithm>
#include <stdexcept>

#include "base/run_error.h"
#include "text/text_format.h"

namespace mervo {

namespace {

// Where a row that comes after every row of `best` belongs: behind all rows
// that it does not rank ahead of.
std::size_t placeOf(const std::vector<TopRow>& best, RankValues values) {
  if (best.size() >= kTopEntriesWritten && !ranksAhead(values, best.back())) {
    return best.size();
  }
  auto at =
      std::find_if(best.begin(), best.end(), [&](const TopRow& row) { return ranksAhead(values, row); });
  return static_cast<std::size_t>(at - best.begin());
}

void insertRow(std::vector<TopRow>& best, std::size_t place, TopRow row) {
  best.insert(best.begin() + static_cast<std::ptrdiff_t>(place), std::move(row));
  if (best.size() > kTopEntriesWritten) best.pop_back();
}

// Rows `first` to `first + count - 1` of a table.
struct RowSpan {
  std::int64_t first = 0;
  std::int64_t count = 0;
};

// Adds the empty rows of `rows` after every row of `best`. Among themselves
// they keep their order, so only the first ten of them can matter.
void addEmptyRows(std::vector<TopRow>& best, RowSpan rows) {
  for (std::int64_t i = 0; i < rows.count && i < static_cast<std::int64_t>(kTopEntriesWritten); ++i) {
    std::size_t place = placeOf(best, {});
    if (place >= kTopEntriesWritten) return;
    TopRow row;
    row.rowNumber = rows.first + i;
    row.slot = row.rowNumber;
    insertRow(best, place, std::move(row));
  }
}

}  // namespace

TopList::TopList(std::int64_t capacity, TopListOptions options)
    : capacity_(capacity), threeColumns_(options.threeColumns), countsEveryRow_(options.countsEveryRow) {
  best_.reserve(kTopEntriesWritten + 1);
}

void TopList::addRow(std::string_view name, std::int32_t primary, std::int32_t secondary, std::int64_t slot) {
  if (filled_ >= capacity_) throw RunError(kSubscriptOutOfRange, "top-10 table full");
  fill(name, {.primary = primary, .secondary = threeColumns_ ? secondary : 0}, slot, primary);
}

void TopList::addShowing(std::string_view name, std::int32_t primary, std::int64_t shown, std::int64_t slot) {
  if (filled_ >= capacity_) throw RunError(kSubscriptOutOfRange, "top-10 table full");
  fill(name, {.primary = primary}, slot, shown);
}

void TopList::set(std::int64_t rowNumber, std::string_view name, std::int32_t primary) {
  if (rowNumber > capacity_) throw RunError(kSubscriptOutOfRange, "top-10 row past the table");
  if (rowNumber <= filled_) throw std::invalid_argument("top-10 rows are set in increasing order");
  skipEmptyRows(rowNumber - 1 - filled_);
  fill(name, {.primary = primary}, rowNumber, primary);
}

void TopList::fill(std::string_view name, RankValues values, std::int64_t slot, std::int64_t shown) {
  ++filled_;
  // Most rows of a large table cannot reach the file: decide that before
  // any text is made.
  std::size_t place = placeOf(best_, values);
  if (place >= kTopEntriesWritten) return;
  TopRow row;
  row.name = name;
  row.primary = numberText(shown);
  if (threeColumns_) row.secondary = numberText(values.secondary);
  row.rowNumber = filled_;
  row.slot = slot;
  row.primaryValue = values.primary;
  row.secondaryValue = values.secondary;
  insertRow(best_, place, std::move(row));
}

void TopList::skipEmptyRows(std::int64_t count) {
  if (count == 0) return;
  addEmptyRows(best_, {.first = filled_ + 1, .count = count});
  filled_ += count;
}

std::vector<TopRow> TopList::topRows() const {
  std::vector<TopRow> rows = best_;
  if (countsEveryRow_) addEmptyRows(rows, {.first = filled_ + 1, .count = capacity_ - filled_});
  return rows;
}

}  // namespace mervo
