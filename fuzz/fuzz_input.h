#pragma once
// Takes a fuzzer's input apart: control bytes first, then blocks and the
// rest. Past the end every byte reads as 0, so any input is a valid one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mervo::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t byte() {
    if (pos_ >= bytes_.size()) return 0;
    return static_cast<std::uint8_t>(bytes_[pos_++]);
  }

  // Two bytes, little-endian.
  std::uint16_t word() {
    const std::uint16_t low = byte();
    return static_cast<std::uint16_t>(low | (byte() << 8));
  }

  // Up to `count` bytes (fewer at the end).
  std::string_view take(std::size_t count) {
    count = std::min(count, bytes_.size() - pos_);
    std::string_view part = bytes_.substr(pos_, count);
    pos_ += count;
    return part;
  }

  std::string_view rest() { return take(bytes_.size() - pos_); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace mervo::fuzz
