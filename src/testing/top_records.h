#pragma once
// User records and user files for the tests of the lists and the list run,
// with the figures the top-10 lists rank by.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/figures.h"
#include "config/setup_config.h"
#include "lists/top_list.h"
#include "testing/user_record_builder.h"
#include "userfile/user_record.h"

namespace mervo::top_test {

inline UserRecord makeRecord(std::string_view name, const Figures& figures, std::uint16_t access = 10) {
  return userRecordOf({.name = std::string(name), .figures = figures, .access = access});
}

// A users.tor of these records: each the bytes read and zeros after them.
inline std::string userFile(std::initializer_list<UserRecord> records) {
  std::string bytes;
  for (const UserRecord& record : records) {
    bytes.append(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
    bytes.append(kRecordSize - kRecordBytesRead, '\0');
  }
  return bytes;
}

// SysOp at 255, CoSysOp at 200, every flag on.
inline ListRunSetup everyoneCounted() {
  ListRunSetup setup;
  setup.sysopAccess = 255;
  setup.coSysopAccess = 200;
  setup.flagChar.fill('1');
  return setup;
}

// The entries of a table as its file would rank them: "name primary[
// secondary]" per row, "|" between rows; an empty row shows as " ".
inline std::string entries(const TopList& list) {
  std::string text;
  for (const TopRow& row : list.topRows()) {
    if (!text.empty()) text += "|";
    text += row.name + " " + row.primary;
    if (list.threeColumns()) text += " " + row.secondary;
  }
  return text;
}

}  // namespace mervo::top_test
