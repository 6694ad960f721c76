#include "testing/user_record_builder.h"

#include <algorithm>
#include <stdexcept>

#include "userfile/user_record_layout.h"

namespace mervo {

namespace {

using namespace record_layout;

// The length byte takes one place of the width: in a field 4 wide, "abcdef" is stored as 3, 'a',
// 'b', 'c'. Bytes behind a shorter text stay zero. The width must be at least 1, or the
// subtraction wraps around.
void putText(std::string& record, Field field, std::string_view text) {
  const std::size_t length = std::min(text.size(), field.width - 1);
  record[field.offset] = static_cast<char>(length);
  record.replace(field.offset + 1, length, text.substr(0, length));
}

// Lowest byte first: 0x1234 in 2 bytes becomes 0x34, 0x12. A negative number arrives as its two's
// complement, so -1 in 4 bytes is four times 0xFF.
void putLittleEndian(std::string& record, std::size_t offset, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    record[offset + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

}  // namespace

std::string userRecordBytes(const UserFields& fields) {
  std::string record(kRecordSize, '\0');
  putText(record, kName, fields.name);
  putText(record, kLocation, fields.location);
  putText(record, kOrganization, fields.organization);
  putText(record, kAddress1, fields.address1);
  putText(record, kAddress2, fields.address2);
  putText(record, kAddress3, fields.address3);
  putText(record, kComment, fields.comment);
  putText(record, kPassword, fields.password);
  putText(record, kHomePhone, fields.homePhone);
  putText(record, kDataPhone, fields.dataPhone);
  putText(record, kLanguage, fields.language);
  putText(record, kFlags, fields.flags);
  putText(record, kAka, fields.aka);
  for (Figure figure : kFigures)
    putLittleEndian(record, kFigureAt[figure], static_cast<std::uint32_t>(fields.figures[figure]), 4);
  record[kProtocol] = static_cast<char>(fields.protocol);
  putLittleEndian(record, kLines, static_cast<std::uint16_t>(fields.lines), 2);
  putLittleEndian(record, kAccess, fields.access, 2);
  for (const auto& [offset, bytes] : fields.patches) {
    if (offset + bytes.size() > kRecordSize) throw std::out_of_range("a patch past the end of the record");
    record.replace(offset, bytes.size(), bytes);
  }
  return record;
}

UserRecord userRecordOf(const UserFields& fields) {
  const std::string bytes = userRecordBytes(fields);
  UserRecord record;
  // The count comes from the target array, so the rest of the record is dropped.
  std::copy_n(bytes.begin(), record.bytes.size(), record.bytes.begin());
  return record;
}

std::string userFileBytes(const std::vector<UserFields>& users) {
  std::string file;
  file.reserve(users.size() * kRecordSize);
  for (const UserFields& user : users) file += userRecordBytes(user);
  return file;
}

}  // namespace mervo
