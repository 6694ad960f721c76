#include "history/quiet_lists.h"

#include <algorithm>
#include <numeric>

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

std::string rightAligned(std::string_view text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ').append(text);
}

std::string leftAligned(std::string_view text, std::size_t width) {
  return std::string(text).append(width > text.size() ? width - text.size() : 0, ' ');
}

std::string unseenLine(std::string_view slot, std::string_view name, std::string_view calls,
                       std::string_view seen) {
  std::string line = rightAligned(slot, kSlotWidth);
  line.append(kGap).append(leftAligned(name, kNameWidth));
  line.append(kGap).append(rightAligned(calls, kCallsWidth));
  line.append(kGap).append(seen);
  return line.append(kLineEnd);
}

}  // namespace

QuietLists::QuietLists(std::int64_t recordTotal, int quietDays, std::int64_t firstRun)
    : quietDays_(quietDays), firstRun_(firstRun), top_(recordTotal, {}) {}

void QuietLists::add(std::int64_t slot, std::string_view name, std::int32_t calls,
                     const std::optional<std::int64_t>& lastSeen, std::int64_t daysAway, bool listedOnTop) {
  if (listedOnTop) top_.addShowing(name, calls, daysAway, slot);
  const std::string_view kept = name.substr(0, 255);
  users_.push_back({slot, lastSeen.value_or(firstRun_), daysAway, calls,
                    static_cast<std::uint32_t>(names_.size()), static_cast<std::uint8_t>(kept.size()),
                    lastSeen.has_value()});
  names_.append(kept);
}

QuietUser QuietLists::userOf(const Entry& entry, const LocalCalendar& calendar) const {
  QuietUser user{entry.slot, std::string(nameOf(entry)), entry.calls, std::nullopt, entry.daysAway};
  if (entry.seen) user.lastSeen = calendar.momentOf(entry.lastSeen);
  return user;
}

std::string QuietLists::unseenBytes(const LocalCalendar& calendar) const {
  std::vector<std::size_t> order(users_.size());
  std::iota(order.begin(), order.end(), 0);
  // Those not seen since the history began were away before its first run.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const Entry& x = users_[a];
    const Entry& y = users_[b];
    if (x.seen != y.seen) return !x.seen;
    if (x.lastSeen != y.lastSeen) return x.lastSeen < y.lastSeen;
    return x.calls > y.calls;
  });
  std::string bytes = unseenLine("Slot", "Name", "Calls", "Last seen");
  for (std::size_t at : order) {
    const Entry& user = users_[at];
    const std::string date = isoDate(calendar.dateOf(user.lastSeen));
    bytes += unseenLine(numberText(user.slot), nameOf(user), numberText(user.calls),
                        user.seen ? date : "before " + date);
  }
  const std::size_t count = users_.size();
  bytes += numberText(static_cast<std::int64_t>(count)) + (count == 1 ? " user" : " users") +
           " not seen for " + numberText(quietDays_) + " days or more";
  return bytes.append(kLineEnd);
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
  files.push_back(prepareFile(fs, kUnseenListPath, lists.unseenBytes(calendar)));
  return files;
}

}  // namespace mervo
