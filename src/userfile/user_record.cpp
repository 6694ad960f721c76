#include "userfile/user_record.h"

#include "userfile/user_record_layout.h"

namespace mervo {

namespace {

using namespace record_layout;

static_assert(kFigureAt[Figure::cps] + 4 == kRecordBytesRead,
              "the last field read ends the record's read part");

std::string_view bytesOf(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::string_view decodeCountedString(std::span<const std::uint8_t> field) {
  // Without this check an empty field would have no length byte to read.
  if (field.empty()) return {};
  std::size_t length = field[0];
  // In a 16-byte field a length of 15 still fits, while 16 gives all 16 bytes.
  if (length < field.size()) return bytesOf(field.subspan(1, length));
  return bytesOf(field);
}

namespace {

std::string_view counted(const UserRecord& record, Field field) {
  return decodeCountedString(std::span<const std::uint8_t>(record.bytes).subspan(field.offset, field.width));
}

}  // namespace

std::string_view UserRecord::name() const {
  return counted(*this, kName);
}
std::string_view UserRecord::location() const {
  return counted(*this, kLocation);
}
std::string_view UserRecord::organization() const {
  return counted(*this, kOrganization);
}
std::string_view UserRecord::address1() const {
  return counted(*this, kAddress1);
}
std::string_view UserRecord::address2() const {
  return counted(*this, kAddress2);
}
std::string_view UserRecord::address3() const {
  return counted(*this, kAddress3);
}
std::string_view UserRecord::comment() const {
  return bytesOf(std::span<const std::uint8_t>(bytes).subspan(kComment.offset + 1, kCommentBytesShown));
}
std::string_view UserRecord::password() const {
  return counted(*this, kPassword);
}
std::string_view UserRecord::homePhone() const {
  return counted(*this, kHomePhone);
}
std::string_view UserRecord::dataPhone() const {
  return counted(*this, kDataPhone);
}
std::string_view UserRecord::language() const {
  return counted(*this, kLanguage);
}
std::string_view UserRecord::flags() const {
  return counted(*this, kFlags);
}
std::string_view UserRecord::aka() const {
  return counted(*this, kAka);
}

}  // namespace mervo
