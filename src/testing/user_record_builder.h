#pragma once
// Writes users.tor records from the values of their fields, as Tornado
// does: for the demo tool, the fuzz seeds and the tests, so that the layout
// is written down once beside the reader's.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/figures.h"
#include "userfile/user_record.h"

namespace mervo {

struct UserFields {
  // Each text goes into its field after a length byte, cut to the room
  // there is.
  std::string name{}, location{}, organization{}, address1{}, address2{}, address3{}, comment{}, password{};
  std::string homePhone{}, dataPhone{}, language{}, flags{}, aka{};
  Figures figures{};
  std::uint8_t protocol = 0;
  std::int16_t lines = 0;
  std::uint16_t access = 0;
  // Bytes put over the record last, as they stand, at their offsets: a
  // length byte that disagrees with its text, old bytes behind a shorter
  // text, and the like.
  std::vector<std::pair<std::size_t, std::string>> patches{};
};

// The kRecordSize bytes of the record.
std::string userRecordBytes(const UserFields& fields);
// The same record as the reader hands it on.
UserRecord userRecordOf(const UserFields& fields);
// A users.tor of these records, one after the other.
std::string userFileBytes(const std::vector<UserFields>& users);

}  // namespace mervo
