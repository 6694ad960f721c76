#include "testing/user_record_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace mervo {
namespace {

using namespace std::string_literals;

// The builder and the reader share the layout; user_record_test pins it
// byte by byte, so here every field is read back as written.
TEST(UserRecordBuilder, EveryFieldReadsBackAsWritten) {
  const UserFields fields{.name = "Jonas",
                          .location = "Vilnius",
                          .organization = "Org",
                          .address1 = "A1",
                          .address2 = "A2",
                          .address3 = "A3",
                          .comment = "Hello",
                          .password = "secret",
                          .homePhone = "555-1",
                          .dataPhone = "555-2",
                          .language = "English",
                          .flags = "ABC",
                          .aka = "JP",
                          .figures = {{Figure::calls, 1},
                                      {Figure::ulFiles, -2},
                                      {Figure::dlFiles, 3},
                                      {Figure::ulKBytes, INT32_MAX},
                                      {Figure::dlKBytes, INT32_MIN},
                                      {Figure::messages, 6},
                                      {Figure::cps, 7}},
                          .protocol = 'Z',
                          .lines = -1,
                          .access = 65535};
  const std::string bytes = userRecordBytes(fields);
  ASSERT_EQ(bytes.size(), kRecordSize);
  EXPECT_EQ(bytes.substr(kRecordBytesRead), std::string(kRecordSize - kRecordBytesRead, '\0'));
  const UserRecord record = userRecordOf(fields);
  EXPECT_EQ(record.name(), "Jonas");
  EXPECT_EQ(record.location(), "Vilnius");
  EXPECT_EQ(record.organization(), "Org");
  EXPECT_EQ(record.address1(), "A1");
  EXPECT_EQ(record.address2(), "A2");
  EXPECT_EQ(record.address3(), "A3");
  EXPECT_EQ(record.comment(), "Hello"s + std::string(35, '\0'));
  EXPECT_EQ(record.password(), "secret");
  EXPECT_EQ(record.homePhone(), "555-1");
  EXPECT_EQ(record.dataPhone(), "555-2");
  EXPECT_EQ(record.language(), "English");
  EXPECT_EQ(record.flags(), "ABC");
  EXPECT_EQ(record.aka(), "JP");
  EXPECT_EQ(record.figure(Figure::calls), 1);
  EXPECT_EQ(record.figure(Figure::ulFiles), -2);
  EXPECT_EQ(record.figure(Figure::dlFiles), 3);
  EXPECT_EQ(record.figure(Figure::ulKBytes), INT32_MAX);
  EXPECT_EQ(record.figure(Figure::dlKBytes), INT32_MIN);
  EXPECT_EQ(record.figure(Figure::messages), 6);
  EXPECT_EQ(record.figure(Figure::cps), 7);
  EXPECT_EQ(record.protocol(), 'Z');
  EXPECT_EQ(record.lines(), -1);
  EXPECT_EQ(record.accessLevel(), 65535);
}

TEST(UserRecordBuilder, TextsAreCutToTheirRoomAndPatchesGoOverTheRecord) {
  UserFields fields{.name = std::string(40, 'n'), .password = std::string(20, 'p')};
  fields.patches = {{0, "\x03"}, {558, "\x01"}};
  const UserRecord record = userRecordOf(fields);
  EXPECT_EQ(record.name(), "nnn");  // the patched length byte
  EXPECT_EQ(record.password(), std::string(15, 'p'));
  EXPECT_EQ(record.figure(Figure::cps), 0x01000000);
  fields.patches = {{kRecordSize - 1, "ab"}};
  EXPECT_THROW(userRecordBytes(fields), std::out_of_range);
}

TEST(UserRecordBuilder, AUserFileIsItsRecordsInOrder) {
  const std::string file = userFileBytes({{.name = "A"}, {}, {.name = "C"}});
  ASSERT_EQ(file.size(), 3 * kRecordSize);
  // The length byte comes first, then the letter. The literal is split because A is a hex digit
  // and would otherwise be taken into the \x escape; the same holds for C below.
  EXPECT_EQ(file.substr(0, 2),
            "\x01"
            "A");
  // Fields left at their defaults make a record of zeros, which still takes its full size in the
  // file.
  EXPECT_EQ(file.substr(kRecordSize, kRecordSize), std::string(kRecordSize, '\0'));
  EXPECT_EQ(file.substr(2 * kRecordSize, 2),
            "\x01"
            "C");
}

}  // namespace
}  // namespace mervo
