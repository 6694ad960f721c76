/*
 * Gives tests a raw record and a setup that leaves nobody out. makeRecord() writes straight into
 * the record's bytes, so the code under test reads the values back through UserRecord's own
 * accessors. A record made with access 255 or 200 matches the SysOp or CoSysOp level set by
 * everyoneCounted().
 */
#pragma once
// Builds user records for the top-10 tests, field by field at the offsets
// of users.tor.

#include <cstdint>
#include <string_view>

#include "config/setup_config.h"
#include "userfile/user_record.h"

namespace mervo::top_test {

// Designated initializers must name these fields in this order; those left out stay 0.
struct Counts {
  std::int32_t calls = 0;
  std::int32_t ulFiles = 0;
  std::int32_t dlFiles = 0;
  std::int32_t ulKBytes = 0;
  std::int32_t dlKBytes = 0;
  std::int32_t messages = 0;
  std::int32_t cps = 0;
};

inline void putInt32(UserRecord& record, std::size_t offset, std::int32_t value) {
  // Shifting the unsigned form gives the two's complement bytes, lowest first: -2 is stored as FE
  // FF FF FF.
  auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) record.bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

inline UserRecord makeRecord(std::string_view name, const Counts& counts, std::uint16_t access = 10) {
  UserRecord record;
  // The name is stored as a length byte followed by its characters; nothing here checks the
  // length, so keep names short enough for their field.
  record.bytes[0] = static_cast<std::uint8_t>(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) record.bytes[1 + i] = static_cast<std::uint8_t>(name[i]);
  putInt32(record, 434, counts.calls);
  putInt32(record, 438, counts.ulFiles);
  putInt32(record, 442, counts.dlFiles);
  putInt32(record, 446, counts.ulKBytes);
  putInt32(record, 450, counts.dlKBytes);
  putInt32(record, 458, counts.messages);
  putInt32(record, 555, counts.cps);
  // Low byte first: 255 is stored as FF 00.
  record.bytes[493] = static_cast<std::uint8_t>(access & 0xFF);
  record.bytes[494] = static_cast<std::uint8_t>(access >> 8);
  return record;
}

// SysOp at 255, CoSysOp at 200, every flag on.
inline ListRunSetup everyoneCounted() {
  ListRunSetup setup;
  setup.sysopAccess = 255;
  setup.coSysopAccess = 200;
  setup.flagChar.fill('1');
  return setup;
}

}  // namespace mervo::top_test
