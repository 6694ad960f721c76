#pragma once
// The users of one last-seen group of the quiet lists, kept so that they
// can be handed back most calls first, ties in slot order, for little more
// than the bytes of their names: on a board that has gone quiet this is
// nearly every user of the board.
//
// Users are kept in bands of calls (a range each, the bands covering every
// calls value), a band's users in slot order as they came. A band that
// grows past kBandUsers splits at the quartiles of its calls, the median
// value in a band of its own: a band of one value is in its final order
// already and never splits again; any other holds less than half the
// users it split from, and is small enough to sort on its own, where its
// bytes are close together, when the users are handed back. Splitting in
// quarters moves each user to a new band less often than in halves.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace mervo {

// A user as handed back; the name stays valid as long as the bands do and
// take no more users.
struct QuietEntry {
  std::int64_t slot = 0;
  std::string_view name;
  std::int32_t calls = 0;
};

class QuietBands {
 public:
  // The most users a band of more than one calls value holds.
  static constexpr std::uint32_t kBandUsers = 16384;
  // The longest name kept: users.tor holds no longer one.
  static constexpr std::size_t kLongestName = 255;

  QuietBands();

  // Takes a user; slots in increasing order. A longer name is cut to
  // kLongestName.
  void add(std::int64_t slot, std::string_view name, std::int32_t calls);
  std::size_t size() const { return size_; }

  // Hands `take` every user, most calls first, equal calls in slot order,
  // a run of users at a time. The bands stay as they are: it may be asked
  // again, and users added after it.
  void inOrder(const std::function<void(std::span<const QuietEntry>)>& take) const;
  // The name of the user of `slot`, kept with `calls`; none when there is
  // no such user.
  std::optional<std::string_view> nameOf(std::int64_t slot, std::int32_t calls) const;

 private:
  // Bytes of a band's records: a record is the slot past the one before
  // it in the chunk (0 for the chunk's first) and the calls' zigzagged
  // difference from the band's base as varints, the name's size in a
  // byte, the name. Records never straddle chunks.
  struct Chunk {
    std::unique_ptr<char[]> bytes;
    std::uint32_t room = 0;
    std::uint32_t used = 0;  // but for the band's last chunk, which its tail tells
    std::int64_t firstSlot = 0;
  };
  struct Band {
    std::int32_t low = 0;  // calls from low to high, both included
    std::int32_t high = 0;
    std::int64_t base = 0;
    std::uint32_t users = 0;
    // Where the next record goes, in the last chunk, and that chunk's
    // end: what a user's record needs at hand, beside the band's figures.
    char* tail = nullptr;
    char* end = nullptr;
    std::int64_t lastSlot = 0;
    std::vector<Chunk> chunks;
  };

  static Band bandFor(std::int32_t low, std::int32_t high);
  static void put(Band& band, std::int64_t slot, std::string_view name, std::int32_t calls);
  static void openChunk(Band& band, std::uint32_t least, std::int64_t slot);
  static std::uint32_t usedOf(const Band& band, std::size_t chunk);
  // Hands `take` each record of `band` in slot order.
  template <typename Take>
  static void forEachRecord(const Band& band, Take&& take);
  std::size_t bandOf(std::int32_t calls) const;
  void split(std::size_t index);

  std::vector<Band> bands_;         // in increasing order of calls
  std::vector<std::int32_t> lows_;  // each band's low, for the search
  std::size_t size_ = 0;
};

}  // namespace mervo
