#include "userfile/user_record.h"

namespace mervo {

namespace {

// Where each field of the record starts, and how wide it is.
struct Field {
  std::size_t offset;
  std::size_t width;
};

constexpr Field kName{0, 37};
constexpr Field kLocation{37, 51};
constexpr Field kOrganization{88, 51};
constexpr Field kAddress1{139, 51};
constexpr Field kAddress2{190, 51};
constexpr Field kAddress3{241, 51};
constexpr Field kComment{293, 40};  // after a length byte that is ignored
constexpr Field kPassword{373, 16};
constexpr Field kHomePhone{389, 16};
constexpr Field kDataPhone{405, 16};
constexpr Field kLanguage{421, 9};
constexpr Field kFlags{498, 27};
constexpr Field kAka{534, 16};

constexpr std::size_t kCalls = 434;
constexpr std::size_t kUlFiles = 438;
constexpr std::size_t kDlFiles = 442;
constexpr std::size_t kUlKBytes = 446;
constexpr std::size_t kDlKBytes = 450;
constexpr std::size_t kMessages = 458;
constexpr std::size_t kProtocol = 489;
constexpr std::size_t kLines = 490;
constexpr std::size_t kAccess = 493;
constexpr std::size_t kCps = 555;
static_assert(kCps + 4 == kRecordBytesRead, "the last field read ends the record's read part");

std::string_view bytesOf(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::uint16_t readU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::int32_t readI32(const std::uint8_t* p) {
  std::uint32_t value =
      std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
  return static_cast<std::int32_t>(value);  // two's complement, as stored
}

}  // namespace

std::string_view decodeCountedString(std::span<const std::uint8_t> field) {
  if (field.empty()) return {};
  std::size_t length = field[0];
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
  return bytesOf(std::span<const std::uint8_t>(bytes).subspan(kComment.offset, kComment.width));
}
std::string_view UserRecord::password() const {
  return counted(*this, kPassword);
}
std::uint8_t UserRecord::passwordLength() const {
  return bytes[kPassword.offset];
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
std::int32_t UserRecord::calls() const {
  return readI32(&bytes[kCalls]);
}
std::int32_t UserRecord::ulFiles() const {
  return readI32(&bytes[kUlFiles]);
}
std::int32_t UserRecord::dlFiles() const {
  return readI32(&bytes[kDlFiles]);
}
std::int32_t UserRecord::ulKBytes() const {
  return readI32(&bytes[kUlKBytes]);
}
std::int32_t UserRecord::dlKBytes() const {
  return readI32(&bytes[kDlKBytes]);
}
std::int32_t UserRecord::messages() const {
  return readI32(&bytes[kMessages]);
}
std::uint8_t UserRecord::protocol() const {
  return bytes[kProtocol];
}
std::int16_t UserRecord::lines() const {
  return static_cast<std::int16_t>(readU16(&bytes[kLines]));
}
std::int32_t UserRecord::accessLevel() const {
  return readU16(&bytes[kAccess]);
}
std::string_view UserRecord::flags() const {
  return counted(*this, kFlags);
}
std::string_view UserRecord::aka() const {
  return counted(*this, kAka);
}
std::int32_t UserRecord::cps() const {
  return readI32(&bytes[kCps]);
}

}  // namespace mervo
