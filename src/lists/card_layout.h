#pragma once
// The 22 lines of one user's card, laid out straight into memory. Used by
// the user list both where it makes a card at once and where worker
// threads make cards a block at a time; what each does at a line's end is
// its own.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "text/text_format.h"
#include "userfile/user_record.h"

namespace mervo::card_layout {

// Room enough for any card: every text of a record together is far less.
inline constexpr std::size_t kCardRoom = 4096;
inline constexpr int kCardLines = 22;
// The lines up to Address2 end under the location the card was started
// in; the Address3 line and those after it under the output location.
inline constexpr int kLinesBeforeAddress3 = 11;

inline constexpr std::string_view kSeparatorStart = "------------------------- ";
inline constexpr std::string_view kSeparatorEnd = " -------------------------";

// Every label of the card is at most 12 bytes, so its ": " starts in
// column 15 and the value in column 17 (16 counting from 0). A second
// label starts on a zone start too, so its prefix is the same shape.
inline constexpr int kValueColumn = 16;

inline constexpr std::string_view kName = "Name          : ";
inline constexpr std::string_view kBirthDate = "BirthDate     : ";
inline constexpr std::string_view kLocation = "Location      : ";
inline constexpr std::string_view kOrganization = "Organization  : ";
inline constexpr std::string_view kHomePhone = "Home Phone    : ";
inline constexpr std::string_view kDataPhone = "Data Phone    : ";
inline constexpr std::string_view kAddress1 = "Address1      : ";
inline constexpr std::string_view kAddress2 = "Address2      : ";
inline constexpr std::string_view kAddress3 = "Address3      : ";
inline constexpr std::string_view kComment = "Comment       : ";
inline constexpr std::string_view kAccess = "Access        : ";
inline constexpr std::string_view kPassword = "Password      : ";
inline constexpr std::string_view kFlags = "Flags         : ";
inline constexpr std::string_view kLanguage = "Language      : ";
inline constexpr std::string_view kLines = "Lines         : ";
inline constexpr std::string_view kProtocol = "Protocol      : ";
inline constexpr std::string_view kCalls = "Calls         : ";
inline constexpr std::string_view kMessages = "Messages      : ";
inline constexpr std::string_view kUlFiles = "UL Files      : ";
inline constexpr std::string_view kDlFiles = "DL Files      : ";
inline constexpr std::string_view kUlKBytes = "UL KBytes     : ";
inline constexpr std::string_view kDlKBytes = "DL KBytes     : ";
inline constexpr std::string_view kCps = "Cps           : ";
static_assert(kName.size() == kValueColumn && kCps.size() == kValueColumn);

// A password's text is at most its whole 16-byte field, so one run of
// stars covers every mask.
inline constexpr std::string_view kStars = "****************";
inline constexpr std::string_view kBlanks = "              ";
static_assert(kBlanks.size() == kZoneWidth);

// The protocol byte with one leading and one trailing blank removed: a
// blank leaves nothing.
inline std::string_view protocolText(const std::uint8_t& protocol) {
  if (protocol == ' ') return {};
  return {reinterpret_cast<const char*>(&protocol), 1};
}

// Grows `bytes`, of which `used` are taken, to room for `size` more; at
// least doubling, so that a rare long card or line costs little.
inline void ensureRoom(std::vector<char>& bytes, std::size_t used, std::size_t size) {
  if (bytes.size() - used < size) bytes.resize(std::max(bytes.size() * 2, used + size));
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
inline constexpr std::size_t kBlock = 64;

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
    return card_layout::put(at, text);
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

// Lays out the card of `record` from `at`, which has kCardRoom bytes of
// room. After each line's CR LF calls `endLine(end)`, which returns where
// the next line starts; calls `beforeAddress3()` just before the Address3
// line.
template <typename EndLine, typename BeforeAddress3>
inline void layCard(char* at, std::int64_t recordNumber, const UserRecord& record, EndLine&& endLine,
                    BeforeAddress3&& beforeAddress3) {
  const RecordTexts texts(record);
  auto endCardLine = [&](char* end) { return endLine(put(end, kLineEnd)); };
  at = endCardLine(at);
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
  beforeAddress3();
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

}  // namespace mervo::card_layout
