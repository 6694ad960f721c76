#include "history/quiet_bands.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <numeric>
#include <utility>

namespace mervo {

namespace {

// A band's first chunk is small, as most groups of a board's quiet users
// are; later ones double up to the largest, which the search for one
// user (nameOf) reads through.
constexpr std::uint32_t kFirstChunk = 128;
constexpr std::uint32_t kLargestChunk = 4096;

// A record but its name at most: the slot step (10 bytes), the calls (5),
// the name's size.
constexpr std::uint32_t kMostBesideName = 10 + 5 + 1;

// The users handed back at a time.
constexpr std::size_t kRun = 256;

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

// Small differences either way in few bytes.
std::uint64_t zigzag(std::int64_t value) {
  return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}
std::int64_t unzigzag(std::uint64_t value) {
  return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// Hands `take` each record of a chunk, in slot order.
template <typename Take>
void forEachInChunk(const char* bytes, std::uint32_t used, std::int64_t firstSlot, std::int64_t base,
                    Take&& take) {
  const char* at = bytes;
  const char* const end = bytes + used;
  std::int64_t slot = firstSlot;
  while (at < end) {
    std::uint64_t step = 0, calls = 0;
    at = getVarint(getVarint(at, step), calls);
    const auto size = static_cast<unsigned char>(*at++);
    slot += static_cast<std::int64_t>(step);
    take(QuietEntry{slot, std::string_view(at, size), static_cast<std::int32_t>(base + unzigzag(calls))});
    at += size;
  }
}

// Sorts `keys`, given in the order of their low halves, by their high
// halves, that order kept among equals: a radix sort, digit by digit from
// the lowest, of which a digit that all keys share is left out.
void sortByHighHalves(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& sorted) {
  constexpr int kDigitBits = 11;
  constexpr int kPasses = (32 + kDigitBits - 1) / kDigitBits;
  constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
  const auto digitOf = [](std::uint64_t key, int pass) {
    return static_cast<std::size_t>(key >> (32 + kDigitBits * pass)) & (kDigits - 1);
  };
  std::array<std::uint32_t, kPasses * kDigits> counts{};
  for (std::uint64_t key : keys) {
    for (int pass = 0; pass < kPasses; ++pass) ++counts[pass * kDigits + digitOf(key, pass)];
  }
  sorted.resize(keys.size());
  for (int pass = 0; pass < kPasses; ++pass) {
    std::uint32_t* const count = counts.data() + pass * kDigits;
    if (std::find(count, count + kDigits, keys.size()) != count + kDigits) continue;
    std::uint32_t start = 0;
    for (std::size_t digit = 0; digit < kDigits; ++digit) start += std::exchange(count[digit], start);
    for (std::uint64_t key : keys) sorted[count[digitOf(key, pass)]++] = key;
    keys.swap(sorted);
  }
}

// The places of a band's `users` (in slot order) in the order of their
// calls, most first, equal calls in slot order: counted where the band's
// calls lie close together, as they do once it has split, else sorted.
struct CallsOrder {
  std::vector<std::uint32_t> places;
  std::vector<std::uint32_t> counts;
  std::vector<std::uint64_t> keys;
  std::vector<std::uint64_t> sorted;

  void of(const std::vector<QuietEntry>& users) {
    const auto [fewest, most] =
        std::minmax_element(users.begin(), users.end(),
                            [](const QuietEntry& a, const QuietEntry& b) { return a.calls < b.calls; });
    const std::int32_t top = most->calls;
    const auto spread = static_cast<std::uint64_t>(std::int64_t{top} - fewest->calls) + 1;
    places.resize(users.size());
    if (spread <= 2 * users.size() + 1024) {
      counts.assign(spread + 1, 0);
      for (const QuietEntry& user : users) ++counts[static_cast<std::size_t>(top - user.calls) + 1];
      std::partial_sum(counts.begin(), counts.end(), counts.begin());
      for (std::uint32_t i = 0; i < users.size(); ++i) {
        places[counts[static_cast<std::size_t>(top - users[i].calls)]++] = i;
      }
      return;
    }
    // Fewer calls below the most, in a key's high half; the place in the low.
    keys.resize(users.size());
    for (std::uint32_t i = 0; i < users.size(); ++i) {
      keys[i] = (static_cast<std::uint64_t>(std::int64_t{top} - users[i].calls) << 32) | i;
    }
    sortByHighHalves(keys, sorted);
    for (std::uint32_t i = 0; i < users.size(); ++i) places[i] = static_cast<std::uint32_t>(keys[i]);
  }
};

}  // namespace

QuietBands::QuietBands() : lows_{INT32_MIN} {
  bands_.push_back(bandFor(INT32_MIN, INT32_MAX));
}

QuietBands::Band QuietBands::bandFor(std::int32_t low, std::int32_t high) {
  Band band;
  band.low = low;
  band.high = high;
  // The calls are kept as their difference from a value inside the band,
  // near most of them: its middle, or the end that is not open.
  if (low != INT32_MIN && high != INT32_MAX) {
    band.base = low + (std::int64_t{high} - low) / 2;
  } else if (low != INT32_MIN) {
    band.base = low;
  } else if (high != INT32_MAX) {
    band.base = high;
  }
  return band;
}

std::uint32_t QuietBands::usedOf(const Band& band, std::size_t chunk) {
  const Chunk& at = band.chunks[chunk];
  return chunk + 1 < band.chunks.size() ? at.used : static_cast<std::uint32_t>(band.tail - at.bytes.get());
}

template <typename Take>
void QuietBands::forEachRecord(const Band& band, Take&& take) {
  for (std::size_t i = 0; i < band.chunks.size(); ++i) {
    const Chunk& chunk = band.chunks[i];
    forEachInChunk(chunk.bytes.get(), usedOf(band, i), chunk.firstSlot, band.base, take);
  }
}

void QuietBands::openChunk(Band& band, std::uint32_t least, std::int64_t slot) {
  std::uint32_t room = kFirstChunk;
  if (!band.chunks.empty()) {
    Chunk& last = band.chunks.back();
    last.used = static_cast<std::uint32_t>(band.tail - last.bytes.get());
    room = std::min(2 * last.room, kLargestChunk);
  }
  Chunk& chunk = band.chunks.emplace_back();
  chunk.room = std::max(room, least);
  chunk.bytes.reset(new char[chunk.room]);
  chunk.firstSlot = slot;
  band.tail = chunk.bytes.get();
  band.end = band.tail + chunk.room;
  band.lastSlot = slot;
}

void QuietBands::put(Band& band, std::int64_t slot, std::string_view name, std::int32_t calls) {
  name = name.substr(0, kLongestName);
  const auto most = kMostBesideName + static_cast<std::uint32_t>(name.size());
  if (band.end - band.tail < static_cast<std::ptrdiff_t>(most)) openChunk(band, most, slot);
  char* at = putVarint(band.tail, static_cast<std::uint64_t>(slot - band.lastSlot));
  at = putVarint(at, zigzag(calls - band.base));
  *at++ = static_cast<char>(name.size());
  if (!name.empty()) std::memcpy(at, name.data(), name.size());
  band.tail = at + name.size();
  band.lastSlot = slot;
  ++band.users;
}

std::size_t QuietBands::bandOf(std::int32_t calls) const {
  // The last band whose low is not above the calls; the first one's is the
  // lowest there is. A search without branches to guess wrong: the bands
  // a board's calls fall in follow no order.
  const std::int32_t* first = lows_.data();
  for (std::size_t length = lows_.size(); length > 1;) {
    const std::size_t half = length / 2;
    first = first[half] <= calls ? first + half : first;
    length -= half;
  }
  return static_cast<std::size_t>(first - lows_.data());
}

void QuietBands::add(std::int64_t slot, std::string_view name, std::int32_t calls) {
  const std::size_t index = bandOf(calls);
  Band& band = bands_[index];
  put(band, slot, name, calls);
  ++size_;
  if (band.users > kBandUsers && band.low < band.high) split(index);
}

void QuietBands::split(std::size_t index) {
  Band old = std::move(bands_[index]);
  std::vector<std::int32_t> calls;
  calls.reserve(old.users);
  forEachRecord(old, [&](const QuietEntry& user) { calls.push_back(user.calls); });
  const auto quartile = [&](std::size_t quarter) {
    return calls.begin() + static_cast<std::ptrdiff_t>(calls.size() * quarter / 4);
  };
  std::nth_element(calls.begin(), quartile(2), calls.end());
  std::nth_element(calls.begin(), quartile(1), quartile(2));
  std::nth_element(quartile(2) + 1, quartile(3), calls.end());
  const std::int32_t median = *quartile(2);

  // Where the parts start: the band's own low, the quartiles, the median
  // and the calls past it (the median alone between them).
  std::vector<std::int32_t> starts = {old.low, *quartile(1), median, *quartile(3)};
  if (median < old.high) starts.push_back(median + 1);
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  std::vector<Band> parts;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    parts.push_back(bandFor(starts[i], i + 1 < starts.size() ? starts[i + 1] - 1 : old.high));
  }
  for (std::size_t i = 0; i < old.chunks.size(); ++i) {
    Chunk& chunk = old.chunks[i];
    forEachInChunk(chunk.bytes.get(), usedOf(old, i), chunk.firstSlot, old.base, [&](const QuietEntry& user) {
      const auto part = std::upper_bound(starts.begin(), starts.end(), user.calls) - starts.begin() - 1;
      put(parts[static_cast<std::size_t>(part)], user.slot, user.name, user.calls);
    });
    // Read once: its room goes back for the parts' next chunks.
    chunk.bytes.reset();
  }

  const auto at = static_cast<std::ptrdiff_t>(index);
  bands_.erase(bands_.begin() + at);
  bands_.insert(bands_.begin() + at, std::make_move_iterator(parts.begin()),
                std::make_move_iterator(parts.end()));
  lows_.erase(lows_.begin() + at);
  lows_.insert(lows_.begin() + at, starts.begin(), starts.end());
}

void QuietBands::inOrder(const std::function<void(std::span<const QuietEntry>)>& take) const {
  std::array<QuietEntry, kRun> run;
  std::size_t inRun = 0;
  const auto hand = [&](const QuietEntry& user) {
    run[inRun++] = user;
    if (inRun == run.size()) {
      take(std::span<const QuietEntry>(run.data(), inRun));
      inRun = 0;
    }
  };
  std::vector<QuietEntry> users;
  CallsOrder order;
  for (auto band = bands_.rbegin(); band != bands_.rend(); ++band) {
    // One calls value: in slot order, its order in the list.
    if (band->low == band->high) {
      forEachRecord(*band, hand);
      continue;
    }
    if (band->users == 0) continue;
    users.clear();
    users.reserve(std::min<std::size_t>(size_, kBandUsers));
    forEachRecord(*band, [&](const QuietEntry& user) { users.push_back(user); });
    order.of(users);
    for (std::uint32_t i : order.places) hand(users[i]);
  }
  if (inRun > 0) take(std::span<const QuietEntry>(run.data(), inRun));
}

std::optional<std::string_view> QuietBands::nameOf(std::int64_t slot, std::int32_t calls) const {
  const Band& band = bands_[bandOf(calls)];
  // The chunk the slot would be in, read from its start.
  const auto after =
      std::upper_bound(band.chunks.begin(), band.chunks.end(), slot,
                       [](std::int64_t wanted, const Chunk& chunk) { return wanted < chunk.firstSlot; });
  if (after == band.chunks.begin()) return std::nullopt;
  const auto index = static_cast<std::size_t>(after - band.chunks.begin()) - 1;
  const Chunk& chunk = band.chunks[index];
  std::optional<std::string_view> name;
  forEachInChunk(chunk.bytes.get(), usedOf(band, index), chunk.firstSlot, band.base,
                 [&](const QuietEntry& user) {
                   if (user.slot == slot && user.calls == calls) name = user.name;
                 });
  return name;
}

}  // namespace mervo
