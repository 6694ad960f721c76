#include "history/quiet_intake.h"

#include <algorithm>
#include <cstring>

namespace mervo {

namespace {

// A block a few thousand users long: handed on a few hundred times in a
// pass of a million, each time well before the thread is done with the
// one before.
constexpr std::size_t kBlockBytes = std::size_t{64} << 10;

constexpr std::size_t kBesideName = sizeof(QuietBands*) + sizeof(std::int64_t) + sizeof(std::int32_t) + 1;

template <typename T>
const char* take(const char* at, T& value) {
  std::memcpy(&value, at, sizeof value);
  return at + sizeof value;
}

}  // namespace

void QuietIntake::add(QuietBands& bands, std::int64_t slot, std::string_view name, std::int32_t calls) {
  name = name.substr(0, QuietBands::kLongestName);
  std::vector<char>& block = blocks_[filling_];
  if (block.capacity() == 0) block.reserve(kBlockBytes + kBesideName + QuietBands::kLongestName);
  const std::size_t at = block.size();
  block.resize(at + kBesideName + name.size());
  char* const to = block.data() + at;
  QuietBands* const where = &bands;
  std::memcpy(to, &where, sizeof where);
  std::memcpy(to + sizeof where, &slot, sizeof slot);
  std::memcpy(to + sizeof where + sizeof slot, &calls, sizeof calls);
  to[kBesideName - 1] = static_cast<char>(name.size());
  std::copy(name.begin(), name.end(), to + kBesideName);
  if (block.size() >= kBlockBytes) handOn();
}

void QuietIntake::handOn() {
  if (!task_) task_ = std::make_unique<BackgroundTask>();
  // Waits for the block before, which is then empty for the next users.
  std::vector<char>* const block = &blocks_[filling_];
  task_->start([block] { feed(*block); });
  filling_ = 1 - filling_;
}

void QuietIntake::settle() {
  if (task_) {
    task_->wait();
    // The thread and the blocks' room go until another block fills.
    task_.reset();
  }
  feed(blocks_[filling_]);
  for (std::vector<char>& block : blocks_) std::vector<char>().swap(block);
}

void QuietIntake::feed(std::vector<char>& block) {
  for (const char* at = block.data(); at < block.data() + block.size();) {
    QuietBands* bands = nullptr;
    std::int64_t slot = 0;
    std::int32_t calls = 0;
    at = take(take(take(at, bands), slot), calls);
    const auto size = static_cast<unsigned char>(*at++);
    bands->add(slot, std::string_view(at, size), calls);
    at += size;
  }
  block.clear();
}

}  // namespace mervo
