#include "userfile/user_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace mervo {
namespace {

using namespace std::string_literals;

// The layout is pinned here byte by byte at the offsets of users.tor, apart
// from the table the reader and the record builder share.
void putBytes(UserRecord& record, std::size_t offset, std::string_view bytes) {
  // Nothing checks the range: offset plus size must stay within the 559 bytes. A plain literal
  // ends at its first zero byte on the way into a string_view, so data that holds zeros needs the
  // s suffix.
  std::memcpy(record.bytes.data() + offset, bytes.data(), bytes.size());
}

// The result points into the caller's string. A temporary argument lasts until the end of the full
// expression, which is long enough for a comparison inside EXPECT_EQ.
std::string_view decode(const std::string& field) {
  return decodeCountedString(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(field.data()), field.size()));
}

TEST(DecodeCountedString, LengthByteRules) {
  // A 37-byte field, as the name is: length byte and 36 bytes of room.
  std::string room(36, 'x');
  // Differing neighbours make a result that starts one byte early or late show up.
  for (int i = 0; i < 36; ++i) room[i] = static_cast<char>('A' + i % 26);
  struct Case {
    int length;
    std::string expected;
  };
  // 36 is the last length that fits. From 37 (0x25) on the whole field comes back, 37 bytes with
  // the length byte in front.
  std::vector<Case> cases = {
      {0, ""}, {1, "A"}, {5, "ABCDE"}, {36, room}, {37, "\x25"s + room}, {255, "\xFF"s + room},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("length byte " + std::to_string(c.length));
    // Adding a char to a string puts one byte in front; 255 becomes the byte 0xFF.
    std::string field = static_cast<char>(c.length) + room;
    EXPECT_EQ(decode(field), c.expected);
  }
}

TEST(DecodeCountedString, ControlAndNulBytesInsideTheLengthArePartOfTheText) {
  // The length 4 takes in 00 01 0D 0A and leaves JUNK out. Both literals need the s suffix, or
  // they would end at the zero byte.
  EXPECT_EQ(decode("\x04\x00\x01\r\nJUNK"s), "\x00\x01\r\n"s);
}

TEST(UserRecord, AllZeroRecordDecodesToEmptyValues) {
  UserRecord record;
  for (std::string_view text : {record.name(), record.location(), record.organization(), record.address1(),
                                record.address2(), record.address3(), record.password(), record.homePhone(),
                                record.dataPhone(), record.language(), record.flags(), record.aka()}) {
    EXPECT_EQ(text, "");
  }
  EXPECT_EQ(record.comment(), std::string(40, '\0'));
  EXPECT_EQ(record.passwordLength(), 0);
  for (std::int32_t number :
       {record.figure(Figure::calls), record.figure(Figure::ulFiles), record.figure(Figure::dlFiles),
        record.figure(Figure::ulKBytes), record.figure(Figure::dlKBytes), record.figure(Figure::messages),
        record.figure(Figure::cps), record.accessLevel()}) {
    EXPECT_EQ(number, 0);
  }
  EXPECT_EQ(record.lines(), 0);
  EXPECT_EQ(record.protocol(), 0);
}

TEST(UserRecord, TextFieldsSitAtTheirOffsets) {
  UserRecord record;
  record.bytes.fill(0xEE);  // junk everywhere a field does not reach
  putBytes(record, 0, "\x04Name");
  putBytes(record, 37, "\x08Location");
  putBytes(record, 88, "\x03Org");
  // The literal is split because a hex escape takes in all hex digits that follow: "\x02A1" would
  // be read as one character.
  putBytes(record, 139,
           "\x02"
           "A1");
  putBytes(record, 190,
           "\x02"
           "A2");
  putBytes(record, 241,
           "\x02"
           "A3");
  putBytes(record, 292, "\x05Hello");
  putBytes(record, 373, "\x06secret");
  putBytes(record, 389,
           "\x0A"
           "0123456789");
  putBytes(record, 405,
           "\x03"
           "555");
  putBytes(record, 421,
           "\x07"
           "English");
  putBytes(record, 498, "\x03XYZ");
  putBytes(record, 534, "\x02JD");

  EXPECT_EQ(record.name(), "Name");
  EXPECT_EQ(record.location(), "Location");
  EXPECT_EQ(record.organization(), "Org");
  EXPECT_EQ(record.address1(), "A1");
  EXPECT_EQ(record.address2(), "A2");
  EXPECT_EQ(record.address3(), "A3");
  EXPECT_EQ(record.password(), "secret");
  EXPECT_EQ(record.passwordLength(), 6);
  EXPECT_EQ(record.homePhone(), "0123456789");
  EXPECT_EQ(record.dataPhone(), "555");
  EXPECT_EQ(record.language(), "English");
  EXPECT_EQ(record.flags(), "XYZ");
  EXPECT_EQ(record.aka(), "JD");
  // The comment's length byte says 5, yet all 40 bytes after it count.
  EXPECT_EQ(record.comment(), "Hello"s + std::string(35, '\xEE'));
}

TEST(UserRecord, OverlongLengthBytesGiveTheWholeField) {
  UserRecord record;
  putBytes(record, 373,
           "\xC8"
           "ABCDEFGHIJKLMNO");  // password: 200 in a 16-byte field
  // The field covers bytes 534 to 549. Length 16 needs one byte more than its room of 15, so the
  // length byte itself becomes part of the text.
  putBytes(record, 534,
           "\x10"
           "abcdefghijklmno");  // aka: 16, one past its room
  EXPECT_EQ(record.password(),
            "\xC8"
            "ABCDEFGHIJKLMNO");
  EXPECT_EQ(record.passwordLength(), 200);
  EXPECT_EQ(record.aka(),
            "\x10"
            "abcdefghijklmno");
}

TEST(UserRecord, NumbersAreLittleEndianAsStored) {
  UserRecord record;
  putBytes(record, 434, "\x04\x03\x02\x01");   // calls
  putBytes(record, 438, "\xFF\xFF\xFF\xFF");   // ulFiles
  putBytes(record, 442, "\x00\x00\x00\x80"s);  // dlFiles
  putBytes(record, 446, "\xFF\xFF\xFF\x7F");   // ulKBytes
  putBytes(record, 450, "\x10\x27\x00\x00"s);  // dlKBytes
  putBytes(record, 458, "\xFE\xFF\xFF\xFF");   // messages
  putBytes(record, 489, "Z");                  // protocol
  putBytes(record, 490, "\xFF\xFF");           // lines
  putBytes(record, 493, "\xFF\xFF");           // access
  putBytes(record, 555, "\x39\x30\x00\x00"s);  // cps
  EXPECT_EQ(record.figure(Figure::calls), 0x01020304);
  EXPECT_EQ(record.figure(Figure::ulFiles), -1);
  EXPECT_EQ(record.figure(Figure::dlFiles), INT32_MIN);
  EXPECT_EQ(record.figure(Figure::ulKBytes), INT32_MAX);
  EXPECT_EQ(record.figure(Figure::dlKBytes), 10000);
  EXPECT_EQ(record.figure(Figure::messages), -2);
  EXPECT_EQ(record.protocol(), 'Z');
  EXPECT_EQ(record.lines(), -1);
  EXPECT_EQ(record.accessLevel(), 65535);
  EXPECT_EQ(record.figure(Figure::cps), 12345);
  // All seven at once read the same.
  EXPECT_EQ(record.figures(), (Figures{{Figure::calls, 0x01020304},
                                       {Figure::ulFiles, -1},
                                       {Figure::dlFiles, INT32_MIN},
                                       {Figure::ulKBytes, INT32_MAX},
                                       {Figure::dlKBytes, 10000},
                                       {Figure::messages, -2},
                                       {Figure::cps, 12345}}));
}

TEST(UserRecord, AccessLevelIsUnsigned) {
  struct Case {
    std::string bytes;
    std::int32_t expected;
  };
  // The low byte comes first, so 00 01 is 256. 32768 is the first value that a signed 16-bit read
  // would turn negative.
  for (const Case& c : std::vector<Case>{{"\x00\x00"s, 0},
                                         {"\xFF\x00"s, 255},
                                         {"\x00\x01"s, 256},
                                         {"\x00\x80"s, 32768},
                                         {"\xFF\xFF"s, 65535}}) {
    SCOPED_TRACE(c.expected);
    UserRecord record;
    putBytes(record, 493, c.bytes);
    EXPECT_EQ(record.accessLevel(), c.expected);
  }
}

}  // namespace
}  // namespace mervo
