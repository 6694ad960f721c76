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

// The card is laid out with a cursor: each piece is copied to `at`, which
// moves past it.
inline char* put(char* at, std::string_view text) {
  if (!text.empty()) std::memcpy(at, text.data(), text.size());  // an empty text may have no data
  return at + text.size();
}

// A text of the record is copied as one block of fixed size where the
// record holds that many bytes from its start on: one move in place of a
// copy of the text's own length. The card's room takes the bytes beyond
// the text, which the next piece overwrites.
constexpr std::size_t kBlock = 64;

class RecordTexts {
 public:
  explicit RecordTexts(const UserRecord& record)
      : begin_(reinterpret_cast<std::uintptr_t>(record.bytes.data())), end_(begin_ + record.bytes.size()) {}

  char* put(char* at, std::string_view text) const {
    const auto start = reinterpret_cast<std::uintptr_t>(text.data());
    if (text.size() <= kBlock && start >= begin_ && start + kBlock <= end_) {
      std::memcpy(at, text.data(), kBlock);
      return at + text.size();
    }
    return mervo::put(at, text);
  }

 private:
  std::uintptr_t begin_;
  std::uintptr_t end_;
};

// The same text as numberText, straight into the card.
inline char* putNumber(char* at, std::int64_t value) {
  return std::to_chars(at, at + 24, value).ptr;
}

// Blanks from `at` up to the next zone start, `at` being in `column`.
inline char* padToZone(char* at, int column) {
  std::memcpy(at, kBlanks.data(), kBlanks.size());
  return at + (kZoneWidth - column % kZoneWidth);
}

// The column after a text written from `column` at `start` up to `end`.
inline int columnAt(int column, const char* start, const char* end) {
  return columnAfter(column, std::string_view(start, static_cast<std::size_t>(end - start)));
}

}  // namespace

UserListWriter::UserListWriter(std::unique_ptr<OutputFile> file, ErrorLocation& location,
                               std::size_t flushThreshold)
    : file_(std::move(file)), location_(location), flushThreshold_(flushThreshold) {
  // One line more than the threshold is the most that waits as a rule.
  const std::size_t room = std::min<std::size_t>(flushThreshold, std::size_t{16} << 20) + kCardRoom;
  reserveRoom(room);
  // Writing a piece at a time in the background pays only for large pieces.
  if (file_->writesFromAnyThread() && flushThreshold >= kCardRoom) {
    buffers_[1].resize(room);
    background_ = std::make_unique<BackgroundTask>();
  }
}

void UserListWriter::reserveRoom(std::size_t size) {
  std::vector<char>& buffer = buffers_[filling_];
  if (buffer.size() - used_ < size) buffer.resize(std::max(buffer.size() * 2, used_ + size));
}

void UserListWriter::append(std::string_view bytes) {
  used_ = static_cast<std::size_t>(put(filling() + used_, bytes) - filling());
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
  const std::string_view bytes(filling(), used_);
  if (background_) {
    handOver(bytes);
  } else {
    file_->write(bytes);
  }
  used_ = 0;
}

void UserListWriter::handOver(std::string_view bytes) {
  const int location = location_.current();
  try {
    background_->start([this, bytes] { file_->write(bytes); });
  } catch (...) {
    // The piece handed over before failed: its line's location is the one
    // a write made at once would have reported.
    location_.set(handedLocation_);
    throw;
  }
  handedLocation_ = location;
  filling_ = 1 - filling_;
}

void UserListWriter::close() {
  endOfLine();
  flush();
  if (background_) {
    try {
      background_->wait();
    } catch (...) {
      location_.set(handedLocation_);
      throw;
    }
  }
  file_->prepare();
}

char* UserListWriter::endCardLine(char* end) {
  end = put(end, kLineEnd);
  used_ = static_cast<std::size_t>(end - filling());
  if (used_ < flushThreshold_) return end;
  flush();
  return filling();
}

void UserListWriter::writeCard(std::int64_t recordNumber, const UserRecord& record) {
  reserveRoom(kCardRoom);
  const RecordTexts texts(record);
  char* at = endCardLine(filling() + used_);
  at = put(at, kSeparatorStart);
  at = putNumber(at, recordNumber);
  at = put(at, kSeparatorEnd);
  at = endCardLine(at);
  at = endCardLine(at);

  auto labelled = [&](std::string_view label, std::string_view value) {
    at = endCardLine(texts.put(put(at, label), value));
  };
  auto labelledNumber = [&](std::string_view label, std::int64_t value) {
    at = endCardLine(putNumber(put(at, label), value));
  };
  // Two label and value pairs on a line: the second from the zone after the
  // first value, which ends at `end` in `column`.
  auto secondColumn = [&](char* end, int column, std::string_view label2, std::int64_t value2) {
    at = padToZone(end, column);
    labelledNumber(label2, value2);
  };
  auto twoTexts = [&](std::string_view label, std::string_view value, std::string_view label2,
                      std::int64_t value2) {
    char* start = put(at, label);
    char* end = texts.put(start, value);
    secondColumn(end, columnAt(kValueColumn, start, end), label2, value2);
  };
  // A number's digits and sign take a column each.
  auto twoNumbers = [&](std::string_view label, std::int64_t value, std::string_view label2,
                        std::int64_t value2) {
    char* start = put(at, label);
    char* end = putNumber(start, value);
    secondColumn(end, kValueColumn + static_cast<int>(end - start), label2, value2);
  };

  at = texts.put(put(at, kName), record.name());
  if (std::string_view aka = record.aka(); !aka.empty()) at = texts.put(put(at, " AkA "), aka);
  at = endCardLine(at);
  labelled(kBirthDate, {});
  labelled(kLocation, record.location());
  labelled(kOrganization, record.organization());
  labelled(kHomePhone, record.homePhone());
  labelled(kDataPhone, record.dataPhone());
  labelled(kAddress1, record.address1());
  labelled(kAddress2, record.address2());
  location_.set(kLocationOutput);
  labelled(kAddress3, record.address3());
  at = endCardLine(at);

  labelled(kComment, record.comment());
  labelledNumber(kAccess, record.accessLevel());
  at = endCardLine(put(put(at, kPassword), kStars.substr(0, record.password().size())));
  labelled(kFlags, record.flags());

  twoTexts(kLanguage, record.language(), kUlFiles, record.figure(Figure::ulFiles));
  twoNumbers(kLines, record.lines(), kDlFiles, record.figure(Figure::dlFiles));
  // The protocol is a byte of the record held apart, not a text in it.
  const std::uint8_t protocol = record.protocol();
  char* start = put(at, kProtocol);
  char* end = put(start, protocolText(protocol));
  secondColumn(end, columnAt(kValueColumn, start, end), kUlKBytes, record.figure(Figure::ulKBytes));
  twoNumbers(kCalls, record.figure(Figure::calls), kDlKBytes, record.figure(Figure::dlKBytes));
  twoNumbers(kMessages, record.figure(Figure::messages), kCps, record.figure(Figure::cps));
}

}  // namespace mervo
