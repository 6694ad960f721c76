#include "history/quiet_lists.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <span>

#include "history/aside_written_file.h"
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

constexpr std::size_t kPieceSize = std::size_t{1} << 17;
constexpr std::size_t kLongestName = QuietBands::kLongestName;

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

}  // namespace

QuietLists::QuietLists(std::int64_t recordTotal, int quietDays, std::int64_t firstRun)
    : quietDays_(quietDays), firstRun_(firstRun), top_(recordTotal, {}) {}

void QuietLists::add(std::int64_t slot, std::string_view name, std::int32_t calls,
                     const std::optional<std::int64_t>& lastSeen, std::int64_t daysAway, bool listedOnTop) {
  if (listedOnTop) top_.addShowing(name, calls, daysAway, slot);
  intake_.add(groups_[groupOf(lastSeen, daysAway)].users, slot, name, calls);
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

std::vector<QuietLists::ShownGroup> QuietLists::shownGroups(const LocalCalendar& calendar) const {
  std::vector<const Group*> order;
  for (const Group& group : groups_) order.push_back(&group);
  std::sort(order.begin(), order.end(), [](const Group* a, const Group* b) {
    return a->lastSeen.value_or(INT64_MIN) < b->lastSeen.value_or(INT64_MIN);
  });
  std::vector<ShownGroup> shown;
  for (const Group* group : order) {
    std::string seen = isoDate(calendar.dateOf(group->lastSeen.value_or(firstRun_)));
    shown.push_back({&group->users, group->lastSeen ? seen : "before " + seen});
  }
  return shown;
}

std::function<void(const QuietLists::PieceWriter&)> QuietLists::unseenWriter(
    const LocalCalendar& calendar) const {
  intake_.settle();
  std::string last = numberText(static_cast<std::int64_t>(count_)) + (count_ == 1 ? " user" : " users") +
                     " not seen for " + numberText(quietDays_) + " days or more" + std::string(kLineEnd);
  return [groups = shownGroups(calendar), last = std::move(last)](const PieceWriter& write) {
    UnseenPiece piece(write);
    piece.line("Slot", "Name", "Calls", "Last seen");
    std::array<char, 24> slotDigits, callsDigits;
    for (const ShownGroup& group : groups) {
      group.users->inOrder([&](std::span<const QuietEntry> users) {
        for (const QuietEntry& user : users) {
          piece.line(digitsOf(user.slot, slotDigits), user.name, digitsOf(user.calls, callsDigits),
                     group.seen);
        }
      });
    }
    piece.finish(last);
  };
}

void QuietLists::writeUnseen(const LocalCalendar& calendar,
                             const std::function<void(std::string_view)>& write) const {
  unseenWriter(calendar)(write);
}

std::string QuietLists::unseenBytes(const LocalCalendar& calendar) const {
  std::string bytes;
  writeUnseen(calendar, [&](std::string_view piece) { bytes.append(piece); });
  return bytes;
}

std::vector<QuietUser> QuietLists::topUsers(const LocalCalendar& calendar) const {
  intake_.settle();
  std::vector<QuietUser> top;
  for (const TopRow& row : top_.topRows()) {
    // The list ranks by the calls, which the user is kept with; one group
    // holds the slot.
    const auto calls = static_cast<std::int32_t>(row.primaryValue);
    for (const Group& group : groups_) {
      const std::optional<std::string_view> name = group.users.nameOf(row.slot, calls);
      if (!name) continue;
      std::optional<BoardMoment> seen;
      if (group.lastSeen) seen = calendar.momentOf(*group.lastSeen);
      top.push_back({row.slot, std::string(*name), row.primaryValue, seen, group.daysAway});
      break;
    }
  }
  return top;
}

std::vector<std::unique_ptr<OutputFile>> writeQuietLists(const QuietLists& lists,
                                                         const LocalCalendar& calendar, FileSystem& fs) {
  std::vector<std::unique_ptr<OutputFile>> files;
  files.push_back(writeTopList(lists.topList(), kQuietListPath, fs));
  auto unseen = fs.create(kUnseenListPath);
  if (unseen->writesFromAnyThread()) {
    files.push_back(std::make_unique<AsideWrittenFile>(std::move(unseen), lists.unseenWriter(calendar)));
    return files;
  }
  lists.writeUnseen(calendar, [&](std::string_view piece) { unseen->write(piece); });
  files.push_back(std::move(unseen));
  return files;
}

}  // namespace mervo
