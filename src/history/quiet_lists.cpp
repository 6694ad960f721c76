#include "history/quiet_lists.h"

#include <algorithm>
#include <climits>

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

// Appends `text` to `line`, blank-padded on the left (`right`) or on the
// right to `width`; longer text is kept whole.
void appendPadded(std::string& line, std::string_view text, std::size_t width, bool right) {
  const std::size_t pad = width > text.size() ? width - text.size() : 0;
  if (right) line.append(pad, ' ');
  line.append(text);
  if (!right) line.append(pad, ' ');
}

void appendLine(std::string& out, std::string_view slot, std::string_view name, std::string_view calls,
                std::string_view seen) {
  appendPadded(out, slot, kSlotWidth, true);
  out.append(kGap);
  appendPadded(out, name, kNameWidth, false);
  out.append(kGap);
  appendPadded(out, calls, kCallsWidth, true);
  out.append(kGap).append(seen).append(kLineEnd);
}

}  // namespace

QuietLists::QuietLists(std::int64_t recordTotal, int quietDays, std::int64_t firstRun)
    : quietDays_(quietDays), firstRun_(firstRun), top_(recordTotal, {}) {}

void QuietLists::add(std::int64_t slot, std::string_view name, std::int32_t calls,
                     const std::optional<std::int64_t>& lastSeen, std::int64_t daysAway, bool listedOnTop) {
  if (listedOnTop) top_.addShowing(name, calls, daysAway, slot);
  const std::string_view kept = name.substr(0, 255);
  users_.push_back({slot, lastSeen.value_or(firstRun_), static_cast<std::int32_t>(daysAway), calls,
                    static_cast<std::uint32_t>(names_.size()), static_cast<std::uint8_t>(kept.size()),
                    lastSeen.has_value()});
  names_.append(kept);
}

QuietUser QuietLists::userOf(const Entry& entry, const LocalCalendar& calendar) const {
  QuietUser user{entry.slot, std::string(nameOf(entry)), entry.calls, std::nullopt, entry.daysAway};
  if (entry.seen) user.lastSeen = calendar.momentOf(entry.lastSeen);
  return user;
}

std::vector<std::uint32_t> QuietLists::unseenOrder() const {
  // Longest away first: those not seen since the history began were away
  // before its first run. Then the most calls, then slot order. A key of
  // plain numbers sorts a million users fast.
  struct Key {
    std::int64_t seen;
    std::int32_t calls;
    std::uint32_t at;
  };
  std::vector<Key> keys;
  keys.reserve(users_.size());
  for (std::size_t i = 0; i < users_.size(); ++i) {
    const Entry& user = users_[i];
    keys.push_back({user.seen ? user.lastSeen : INT64_MIN, user.calls, static_cast<std::uint32_t>(i)});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.seen != b.seen) return a.seen < b.seen;
    if (a.calls != b.calls) return a.calls > b.calls;
    return a.at < b.at;
  });
  std::vector<std::uint32_t> order;
  order.reserve(keys.size());
  for (const Key& key : keys) order.push_back(key.at);
  return order;
}

void QuietLists::writeUnseen(const LocalCalendar& calendar,
                             const std::function<void(std::string_view)>& write) const {
  std::string piece;
  piece.reserve(kPieceSize + 256);
  appendLine(piece, "Slot", "Name", "Calls", "Last seen");
  // In this order the users seen at one run follow each other: its date
  // is worked out once.
  std::optional<std::int64_t> dated;
  std::string seenText, beforeText;
  for (std::uint32_t at : unseenOrder()) {
    const Entry& user = users_[at];
    if (dated != user.lastSeen) {
      dated = user.lastSeen;
      seenText = isoDate(calendar.dateOf(user.lastSeen));
      beforeText = "before " + seenText;
    }
    appendLine(piece, numberText(user.slot), nameOf(user), numberText(user.calls),
               user.seen ? seenText : beforeText);
    if (piece.size() >= kPieceSize) {
      write(piece);
      piece.clear();
    }
  }
  const std::size_t count = users_.size();
  piece += numberText(static_cast<std::int64_t>(count)) + (count == 1 ? " user" : " users") +
           " not seen for " + numberText(quietDays_) + " days or more";
  piece.append(kLineEnd);
  write(piece);
}

std::string QuietLists::unseenBytes(const LocalCalendar& calendar) const {
  std::string bytes;
  writeUnseen(calendar, [&](std::string_view piece) { bytes.append(piece); });
  return bytes;
}

std::vector<QuietUser> QuietLists::topUsers(const LocalCalendar& calendar) const {
  std::vector<QuietUser> top;
  for (const TopRow& row : top_.topRows()) {
    const auto at = std::lower_bound(users_.begin(), users_.end(), row.slot,
                                     [](const Entry& entry, std::int64_t slot) { return entry.slot < slot; });
    if (at != users_.end() && at->slot == row.slot) top.push_back(userOf(*at, calendar));
  }
  return top;
}

std::vector<std::unique_ptr<OutputFile>> writeQuietLists(const QuietLists& lists,
                                                         const LocalCalendar& calendar, FileSystem& fs) {
  std::vector<std::unique_ptr<OutputFile>> files;
  files.push_back(writeTopList(lists.topList(), kQuietListPath, fs));
  auto unseen = fs.create(kUnseenListPath);
  lists.writeUnseen(calendar, [&](std::string_view piece) { unseen->write(piece); });
  unseen->prepare();
  files.push_back(std::move(unseen));
  return files;
}

}  // namespace mervo
