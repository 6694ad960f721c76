#include "lists/user_list_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace mervo {

namespace {

// Room enough for any card: every text of a record together is far less.
constexpr std::size_t kCardRoom = 4096;

constexpr std::string_view kSeparatorStart = "------------------------- ";
constexpr std::string_view kSeparatorEnd = " -------------------------";

// Every label of the card is at most 12 bytes, so its ": " starts in
// column 15 and the value in column 17 (16 counting from 0). A second
// label starts on a zone start too, so its prefix is the same shape.
constexpr int kValueColumn = 16;

constexpr std::string_view kName = "Name          : ";
constexpr std::string_view kBirthDate = "BirthDate     : ";
constexpr std::string_view kLocation = "Location      : ";
constexpr std::string_view kOrganization = "Organization  : ";
constexpr std::string_view kHomePhone = "Home Phone    : ";
constexpr std::string_view kDataPhone = "Data Phone    : ";
constexpr std::string_view kAddress1 = "Address1      : ";
constexpr std::string_view kAddress2 = "Address2      : ";
constexpr std::string_view kAddress3 = "Address3      : ";
constexpr std::string_view kComment = "Comment       : ";
constexpr std::string_view kAccess = "Access        : ";
constexpr std::string_view kPassword = "Password      : ";
constexpr std::string_view kFlags = "Flags         : ";
constexpr std::string_view kLanguage = "Language      : ";
constexpr std::string_view kLines = "Lines         : ";
constexpr std::string_view kProtocol = "Protocol      : ";
constexpr std::string_view kCalls = "Calls         : ";
constexpr std::string_view kMessages = "Messages      : ";
constexpr std::string_view kUlFiles = "UL Files      : ";
constexpr std::string_view kDlFiles = "DL Files      : ";
constexpr std::string_view kUlKBytes = "UL KBytes     : ";
constexpr std::string_view kDlKBytes = "DL KBytes     : ";
constexpr std::string_view kCps = "Cps           : ";
static_assert(kName.size() == kValueColumn && kCps.size() == kValueColumn);

// A password's text is at most its whole 16-byte field, so one run of
// stars covers every mask.
constexpr std::string_view kStars = "****************";
constexpr std::string_view kBlanks = "              ";
static_assert(kBlanks.size() == kZoneWidth);

// The protocol byte with one leading and one trailing blank removed: a
// blank leaves nothing.
std::string_view protocolText(const std::uint8_t& protocol) {
  if (protocol == ' ') return {};
  return {reinterpret_cast<const char*>(&protocol), 1};
}

// The same text as numberText, held without a string of its own: a card
// has twelve numbers and there may be a million cards.
class NumberText {
 public:
  explicit NumberText(std::int64_t value)
      : size_(static_cast<std::size_t>(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr -
                                       digits_)) {}
  operator std::string_view() const { return {digits_, size_}; }

 private:
  char digits_[24];
  std::size_t size_;
};

}  // namespace

UserListWriter::UserListWriter(std::unique_ptr<OutputFile> file, ErrorLocation& location,
                               std::size_t flushThreshold)
    : file_(std::move(file)), location_(location), flushThreshold_(flushThreshold) {
  // One line more than the threshold is the most that waits as a rule.
  reserveRoom(std::min<std::size_t>(flushThreshold, std::size_t{16} << 20) + kCardRoom);
}

void UserListWriter::reserveRoom(std::size_t size) {
  if (pending_.size() - used_ < size) pending_.resize(std::max(pending_.size() * 2, used_ + size));
}

void UserListWriter::append(std::string_view bytes) {
  if (bytes.empty()) return;  // an empty text may have no data pointer at all
  std::memcpy(pending_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void UserListWriter::endOfLine() {
  if (!text_.bytes().empty()) {
    reserveRoom(text_.bytes().size());
    append(text_.bytes());
    text_.take();
  }
  if (used_ >= flushThreshold_) flush();
}

void UserListWriter::flush() {
  if (used_ == 0) return;
  file_->write(std::string_view(pending_.data(), used_));
  used_ = 0;
}

void UserListWriter::close() {
  endOfLine();
  flush();
  file_->prepare();
}

// `value` written from `column`, then blanks up to the next zone start.
void UserListWriter::zoneFrom(int column, std::string_view value) {
  append(value);
  append(kBlanks.substr(0, kZoneWidth - columnAfter(column, value) % kZoneWidth));
}

void UserListWriter::endCardLine() {
  append(kLineEnd);
  if (used_ >= flushThreshold_) flush();
}

void UserListWriter::labelled(std::string_view prefix, std::string_view value) {
  append(prefix);
  append(value);
  endCardLine();
}

void UserListWriter::twoColumns(std::string_view prefix, std::string_view value, std::string_view prefix2,
                                std::string_view value2) {
  append(prefix);
  zoneFrom(kValueColumn, value);
  labelled(prefix2, value2);
}

void UserListWriter::writeCard(std::int64_t recordNumber, const UserRecord& record) {
  reserveRoom(kCardRoom);
  endCardLine();
  append(kSeparatorStart);
  append(NumberText(recordNumber));
  append(kSeparatorEnd);
  endCardLine();
  endCardLine();

  append(kName);
  append(record.name());
  if (std::string_view aka = record.aka(); !aka.empty()) {
    append(" AkA ");
    append(aka);
  }
  endCardLine();
  labelled(kBirthDate, {});
  labelled(kLocation, record.location());
  labelled(kOrganization, record.organization());
  labelled(kHomePhone, record.homePhone());
  labelled(kDataPhone, record.dataPhone());
  labelled(kAddress1, record.address1());
  labelled(kAddress2, record.address2());
  location_.set(kLocationOutput);
  labelled(kAddress3, record.address3());
  endCardLine();

  labelled(kComment, record.comment());
  append(kAccess);
  append(NumberText(record.accessLevel()));
  endCardLine();
  labelled(kPassword, kStars.substr(0, record.password().size()));
  labelled(kFlags, record.flags());

  std::uint8_t protocol = record.protocol();
  twoColumns(kLanguage, record.language(), kUlFiles, NumberText(record.ulFiles()));
  twoColumns(kLines, NumberText(record.lines()), kDlFiles, NumberText(record.dlFiles()));
  twoColumns(kProtocol, protocolText(protocol), kUlKBytes, NumberText(record.ulKBytes()));
  twoColumns(kCalls, NumberText(record.calls()), kDlKBytes, NumberText(record.dlKBytes()));
  twoColumns(kMessages, NumberText(record.messages()), kCps, NumberText(record.cps()));
}

}  // namespace mervo
