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
  // The raw length byte.
  std::uint8_t passwordLength() const { return bytes[record_layout::kPassword.offset]; }
  std::string_view homePhone() const;
  std::string_view dataPhone() const;
  std::string_view language() const;
  // The seven figures, one or all of them.
  std::int32_t figure(Figure figure) const { return int32At(record_layout::kFigureAt[figure]); }
  Figures figures() const { return figuresAt(std::make_index_sequence<kFigureCount>()); }
  std::uint8_t protocol() const { return bytes[record_layout::kProtocol]; }
  std::int16_t lines() const { return static_cast<std::int16_t>(uint16At(record_layout::kLines)); }
  // Unsigned 16-bit, 0 to 65535.
  std::int32_t accessLevel() const { return uint16At(record_layout::kAccess); }
  std::string_view flags() const;
  std::string_view aka() const;

 private:
  // The numbers are read where they are used, once per record and list:
  // inline, as the scan asks for them millions of times.
  std::uint16_t uint16At(std::size_t offset) const {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
  }
  std::int32_t int32At(std::size_t offset) const {
    const std::uint32_t value = std::uint32_t{bytes[offset]} | std::uint32_t{bytes[offset + 1]} << 8 |
                                std::uint32_t{bytes[offset + 2]} << 16 |
                                std::uint32_t{bytes[offset + 3]} << 24;
    return static_cast<std::int32_t>(value);  // two's complement, as stored
  }
  // Each figure at an offset known when compiled: seven plain loads.
  template <std::size_t... I>
  Figures figuresAt(std::index_sequence<I...>) const {
    Figures all;
    ((all[kFigures[I]] = figure(kFigures[I])), ...);
    return all;
  }
};

}  // namespace mervo
