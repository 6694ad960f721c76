#include "history/quiet_lists.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <span>
#include <stdexcept>
#include <utility>

#include "history/calendar_days.h"
#include "history/history_files.h"
#include "lists/top_list_files.h"
#include "text/text_format.h"

namespace mervo {

namespace {

// Wider numbers push the line on, as they are rare: the line fits in 80
// columns of a terminal, or of the manual page that shows one.
constexpr std::size_t kSlotWidth = 6;
constexpr std::size_t kNameWidth = 36;  // a record's name field holds at most that
constexpr std::size_t kCallsWidth = 7;
constexpr std::string_view kGap = "  ";

constexpr std::size_t kPieceSize = 1 << 20;
constexpr std::size_t kLongestName = 255;

// A group's key blocks start small, as most groups are, and grow to this.
constexpr std::size_t kFirstKeyBlock = 64;
constexpr std::size_t kLargestKeyBlock = std::size_t{1} << 16;

// unseen.lst's bytes laid out in a piece of kPieceSize at most, handed to
// `write` as it fills.
class UnseenPiece {
 public:
  explicit UnseenPiece(const std::function<void(std::string_view)>& write)
      : write_(write), piece_(new char[kPieceSize]) {}

  void line(std::string_view slot, std::string_view name, std::string_view calls, std::string_view seen) {
    // Beside the date: the widest numbers, a whole name, the gaps, the end.
    constexpr std::size_t kMostBeside = 20 + kLongestName + 11 + 3 * kGap.size() + kLineEnd.size();
    if (used_ + kMostBeside + seen.size() > kPieceSize) flush();
    char* at = piece_.get() + used_;
    at = padded(at, slot, kSlotWidth, true);
    at = put(at, kGap);
    at = padded(at, name, kNameWidth, false);
    at = put(at, kGap);
    at = padded(at, calls, kCallsWidth, true);
    at = put(put(put(at, kGap), seen), kLineEnd);
    used_ = static_cast<std::size_t>(at - piece_.get());
  }
  // The last bytes, the piece handed on with them.
  void finish(std::string_view text) {
    if (used_ + text.size() > kPieceSize) flush();
    if (text.size() > kPieceSize) {
      write_(text);
    } else {
      used_ = static_cast<std::size_t>(put(piece_.get() + used_, text) - piece_.get());
    }
    flush();
  }

 private:
  static char* put(char* at, std::string_view text) { return std::copy(text.begin(), text.end(), at); }
  // `text` blank-padded on the left (`right`) or on the right to `width`;
  // longer text is kept whole.
  static char* padded(char* at, std::string_view text, std::size_t width, bool right) {
    const std::size_t pad = width > text.size() ? width - text.size() : 0;
    if (right) at = std::fill_n(at, pad, ' ');
    at = put(at, text);
    return right ? at : std::fill_n(at, pad, ' ');
  }
  void flush() {
    write_(std::string_view(piece_.get(), used_));
    used_ = 0;
  }

  const std::function<void(std::string_view)>& write_;
  std::unique_ptr<char[]> piece_;
  std::size_t used_ = 0;
};

// The digits of `value`, as numberText writes them, in `digits`.
std::string_view digitsOf(std::int64_t value, std::array<char, 24>& digits) {
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  return std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

// Most calls first: the calls, their order turned over, in a key's high half.
std::uint64_t callsKey(std::int32_t calls, std::uint64_t place) {
  const std::uint32_t ordered = static_cast<std::uint32_t>(calls) ^ 0x80000000u;
  return (std::uint64_t{~ordered} << 32) | place;
}
std::int32_t callsOfKey(std::uint64_t key) {
  const std::uint32_t ordered = ~static_cast<std::uint32_t>(key >> 32);
  return static_cast<std::int32_t>(ordered ^ 0x80000000u);
}

char* putVarint(char* at, std::uint64_t value) {
  while (value >= 0x80) {
    *at++ = static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  *at++ = static_cast<char>(value);
  return at;
}
const char* getVarint(const char* at, std::uint64_t& value) {
  value = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*at++);
    value |= std::uint64_t{byte & 0x7fu} << shift;
    if (byte < 0x80) return at;
  }
}

// Sorts `keys`, given in the order of their low halves, by their high
// halves, that order kept among equals: a radix sort, digit by digit from
// the lowest, of which a digit that all keys share is left out (most calls
// are small numbers).
void sortByCalls(std::vector<std::uint64_t>& keys) {
  constexpr int kDigitBits = 11;
  constexpr int kPasses = (32 + kDigitBits - 1) / kDigitBits;
  constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
  const auto digitOf = [](std::uint64_t key, int pass) {
    return static_cast<std::size_t>(key >> (32 + kDigitBits * pass)) & (kDigits - 1);
  };
  std::vector<std::uint32_t> counts(kPasses * kDigits);
  for (std::uint64_t key : keys) {
    for (int pass = 0; pass < kPasses; ++pass) ++counts[pass * kDigits + digitOf(key, pass)];
  }
  std::vector<std::uint64_t> sorted(keys.size());
  for (int pass = 0; pass < kPasses; ++pass) {
    std::uint32_t* const count = counts.data() + pass * kDigits;
    if (std::find(count, count + kDigits, keys.size()) != count + kDigits) continue;
    std::uint32_t start = 0;
    for (std::size_t digit = 0; digit < kDigits; ++digit) start += std::exchange(count[digit], start);
    for (std::uint64_t key : keys) sorted[count[digitOf(key, pass)]++] = key;
    keys.swap(sorted);
  }
}

// Hands `take` the keys of sorted `runs` in order, merged.
template <typename Take>
void mergeRuns(const std::vector<std::span<const std::uint64_t>>& runs, Take&& take) {
  struct Cursor {
    std::uint64_t key;
    std::size_t run;
    std::size_t at;
  };
  const auto later = [](const Cursor& a, const Cursor& b) { return a.key > b.key; };
  std::vector<Cursor> heap;
  for (std::size_t run = 0; run < runs.size(); ++run) {
    if (!runs[run].empty()) heap.push_back({runs[run][0], run, 0});
  }
  std::make_heap(heap.begin(), heap.end(), later);
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    Cursor& next = heap.back();
    take(next.key);
    const std::span<const std::uint64_t> run = runs[next.run];
    if (++next.at < run.size()) {
      next.key = run[next.at];
      std::push_heap(heap.begin(), heap.end(), later);
    } else {
      heap.pop_back();
    }
  }
}

}  // namespace

QuietLists::QuietLists(std::int64_t recordTotal, int quietDays, std::int64_t firstRun)
    : quietDays_(quietDays), firstRun_(firstRun), top_(recordTotal, {}) {}

void QuietLists::add(std::int64_t slot, std::string_view name, std::int32_t calls,
                     const std::optional<std::int64_t>& lastSeen, std::int64_t daysAway, bool listedOnTop) {
  if (listedOnTop) top_.addShowing(name, calls, daysAway, slot);
  const std::uint32_t index = groupOf(lastSeen, daysAway);
  const std::uint64_t place = putRecord(slot, index, name);
  Group& group = groups_[index];
  if (group.keys.empty() || group.keys.back().size() == group.keys.back().capacity()) {
    if (!group.keys.empty()) sortByCalls(group.keys.back());
    // Twice the last, up to the largest.
    const std::size_t last = group.keys.empty() ? kFirstKeyBlock / 2 : group.keys.back().size();
    group.keys.emplace_back().reserve(std::min(2 * last, kLargestKeyBlock));
  }
  group.keys.back().push_back(callsKey(calls, place));
  ++count_;
}

std::uint32_t QuietLists::groupOf(const std::optional<std::int64_t>& lastSeen, std::int64_t daysAway) {
  if (!groups_.empty() && groups_[lastGroup_].lastSeen == lastSeen) return lastGroup_;
  const auto found = lastSeen ? seenGroups_.find(*lastSeen) : seenGroups_.end();
  if (lastSeen ? found != seenGroups_.end() : unseenGroup_.has_value()) {
    lastGroup_ = lastSeen ? found->second : *unseenGroup_;
    return lastGroup_;
  }
  lastGroup_ = static_cast<std::uint32_t>(groups_.size());
  groups_.push_back({lastSeen, daysAway, {}});
  if (lastSeen) {
    seenGroups_.emplace(*lastSeen, lastGroup_);
  } else {
    unseenGroup_ = lastGroup_;
  }
  return lastGroup_;
}

std::uint64_t QuietLists::putRecord(std::int64_t slot, std::uint32_t group, std::string_view name) {
  const std::string_view kept = name.substr(0, kLongestName);
  std::array<char, 2 * 10 + 1 + kLongestName> record;
  const auto encode = [&](std::int64_t blockFirstSlot) {
    char* end = putVarint(record.data(), static_cast<std::uint64_t>(slot - blockFirstSlot));
    end = putVarint(end, group);
    *end++ = static_cast<char>(kept.size());
    end = std::copy(kept.begin(), kept.end(), end);
    return static_cast<std::size_t>(end - record.data());
  };
  std::size_t size = blocks_.empty() ? 0 : encode(blockFirstSlots_.back());
  if (blocks_.empty() || blockUsed_.back() + size > kBlockSize) {
    // A key's low half holds a record's place.
    if ((blocks_.size() + 1) * kBlockSize > (std::uint64_t{1} << 32))
      throw std::length_error("too many quiet users to list");
    blocks_.emplace_back(new char[kBlockSize]);
    blockUsed_.push_back(0);
    blockFirstSlots_.push_back(slot);
    size = encode(slot);
  }
  const std::uint64_t place = (blocks_.size() - 1) * kBlockSize + blockUsed_.back();
  std::copy(record.data(), record.data() + size, blocks_.back().get() + blockUsed_.back());
  blockUsed_.back() += static_cast<std::uint32_t>(size);
  return place;
}

QuietLists::Record QuietLists::recordAt(std::uint64_t place) const {
  const std::size_t block = place / kBlockSize;
  const char* at = blocks_[block].get() + place % kBlockSize;
  std::uint64_t slot = 0, group = 0;
  at = getVarint(getVarint(at, slot), group);
  const auto size = static_cast<unsigned char>(*at++);
  return {blockFirstSlots_[block] + static_cast<std::int64_t>(slot), static_cast<std::uint32_t>(group),
          std::string_view(at, size)};
}

std::vector<std::uint32_t> QuietLists::groupOrder() const {
  std::vector<std::uint32_t> order(groups_.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return groups_[a].lastSeen.value_or(INT64_MIN) < groups_[b].lastSeen.value_or(INT64_MIN);
  });
  return order;
}

void QuietLists::writeUnseen(const LocalCalendar& calendar,
                             const std::function<void(std::string_view)>& write) const {
  UnseenPiece piece(write);
  piece.line("Slot", "Name", "Calls", "Last seen");
  std::array<char, 24> slotDigits, callsDigits;
  for (std::uint32_t index : groupOrder()) {
    const Group& group = groups_[index];
    std::string seenText = isoDate(calendar.dateOf(group.lastSeen.value_or(firstRun_)));
    if (!group.lastSeen) seenText = "before " + seenText;
    // The block still filling sorts here. Keys added after it stay in
    // order: later places, sorted as the block fills or here again.
    if (!group.keys.empty()) sortByCalls(group.keys.back());
    const std::vector<std::span<const std::uint64_t>> runs(group.keys.begin(), group.keys.end());
    mergeRuns(runs, [&](std::uint64_t key) {
      const Record user = recordAt(key & 0xffffffffu);
      piece.line(digitsOf(user.slot, slotDigits), user.name, digitsOf(callsOfKey(key), callsDigits),
                 seenText);
    });
  }
  piece.finish(numberText(static_cast<std::int64_t>(count_)) + (count_ == 1 ? " user" : " users") +
               " not seen for " + numberText(quietDays_) + " days or more" + std::string(kLineEnd));
}

std::string QuietLists::unseenBytes(const LocalCalendar& calendar) const {
  std::string bytes;
  writeUnseen(calendar, [&](std::string_view piece) { bytes.append(piece); });
  return bytes;
}

std::vector<QuietUser> QuietLists::topUsers(const LocalCalendar& calendar) const {
  std::vector<QuietUser> top;
  for (const TopRow& row : top_.topRows()) {
    // The block the slot would be in, read from its start.
    const auto after = std::upper_bound(blockFirstSlots_.begin(), blockFirstSlots_.end(), row.slot);
    if (after == blockFirstSlots_.begin()) continue;
    const auto block = static_cast<std::size_t>(after - blockFirstSlots_.begin() - 1);
    for (std::uint64_t place = block * kBlockSize; place < block * kBlockSize + blockUsed_[block];) {
      const Record user = recordAt(place);
      if (user.slot > row.slot) break;
      if (user.slot == row.slot) {
        const Group& group = groups_[user.group];
        std::optional<BoardMoment> seen;
        if (group.lastSeen) seen = calendar.momentOf(*group.lastSeen);
        // The list ranks by the calls.
        top.push_back({user.slot, std::string(user.name), row.primaryValue, seen, group.daysAway});
        break;
      }
      place = static_cast<std::uint64_t>(user.name.data() + user.name.size() - blocks_[block].get()) +
              block * kBlockSize;
    }
  }
  return top;
}

std::vector<std::unique_ptr<OutputFile>> writeQuietLists(const QuietLists& lists,
                                                         const LocalCalendar& calendar, FileSystem& fs) {
  std::vector<std::unique_ptr<OutputFile>> files;
  files.push_back(writeTopList(lists.topList(), kQuietListPath, fs));
  auto unseen = fs.create(kUnseenListPath);
  lists.writeUnseen(calendar, [&](std::string_view piece) { unseen->write(piece); });
  files.push_back(std::move(unseen));
  return files;
}

}  // namespace mervo
