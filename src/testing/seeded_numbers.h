#pragma once
// The same numbers on every run, for tests that want many varied cases
// but never one that depends on chance: a 64-bit linear congruential
// generator (Knuth's MMIX constants), its high bits the useful ones.

#include <cstdint>

namespace mervo {

class SeededNumbers {
 public:
  explicit SeededNumbers(std::uint64_t seed) : state_(seed) {}
  // The top 32 bits of the next state, shifted right by `drop` more.
  std::uint32_t next(int drop = 0) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state_ >> (32 + drop));
  }

 private:
  std::uint64_t state_;
};

}  // namespace mervo
