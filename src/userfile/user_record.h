#pragma once
// One user of users.tor: the first 559 bytes of a 624-byte record, with its
// fields decoded from the bytes where they are used.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/figures.h"
#include "userfile/user_record_layout.h"

namespace mervo {

inline constexpr std::size_t kRecordSize = 624;
inline constexpr std::size_t kRecordBytesRead = 559;

// Text of a length-prefixed field of `field.size()` bytes: the first L bytes
// after the length byte, or the whole field (length byte first) when L does
// not fit.
std::string_view decodeCountedString(std::span<const std::uint8_t> field);

struct UserRecord {
  std::array<std::uint8_t, kRecordBytesRead> bytes{};

  std::string_view name() const;
  std::string_view location() const;
  std::string_view organization() const;
  std::string_view address1() const;
  std::string_view address2() const;
  std::string_view address3() const;
  std::string_view comment() const;  // always the 40 raw bytes
  std::string_view password() const;
  std::uint8_t passwordLength() const;  // the raw length byte
  std::string_view homePhone() const;
  std::string_view dataPhone() const;
  std::string_view language() const;
  // Read where they are used, inline: the scan asks for them millions of times.
  std::int32_t figure(Figure figure) const {
    const std::uint8_t* p = &bytes[record_layout::kFigureAt[figure]];
    const std::uint32_t value = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                std::uint32_t{p[3]} << 24;
    return static_cast<std::int32_t>(value);  // two's complement, as stored
  }
  Figures figures() const { return figuresAt(std::make_index_sequence<kFigureCount>()); }
  std::uint8_t protocol() const;
  std::int16_t lines() const;
  std::int32_t accessLevel() const;  // unsigned 16-bit, 0 to 65535
  std::string_view flags() const;
  std::string_view aka() const;

 private:
  // Each figure at an offset known when compiled: seven plain loads.
  template <std::size_t... I>
  Figures figuresAt(std::index_sequence<I...>) const {
    Figures all;
    ((all[kFigures[I]] = figure(kFigures[I])), ...);
    return all;
  }
};

}  // namespace mervo
