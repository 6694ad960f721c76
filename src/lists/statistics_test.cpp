#include "lists/statistics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lists/list_files.h"
#include "testing/memory_file_system.h"

namespace mervo {
namespace {

using namespace std::string_literals;

// Writes the lowest byte first, whatever the byte order of the host. The shifts work on the
// unsigned bits, so a negative value keeps its two's complement form: -100 is stored as 9C FF FF
// FF.
void putI32(UserRecord& record, std::size_t offset, std::int32_t value) {
  auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) record.bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// The cases below fill this by position, so a change in the order of the fields would silently
// move their numbers to other fields.
struct User {
  std::int32_t access, calls, ulFiles, dlFiles, ulKBytes, dlKBytes;
  std::uint8_t passwordLength;
  std::int32_t messages, cps;
};

// The access level takes two bytes, low byte first, and only its lower 16 bits are stored: 65535
// becomes FF FF and is expected back as 65535, not as -1. Bytes not set here keep what a new
// UserRecord holds.
UserRecord recordOf(const User& user) {
  UserRecord record;
  record.bytes[493] = static_cast<std::uint8_t>(user.access);
  record.bytes[494] = static_cast<std::uint8_t>(user.access >> 8);
  putI32(record, 434, user.calls);
  putI32(record, 438, user.ulFiles);
  putI32(record, 442, user.dlFiles);
  putI32(record, 446, user.ulKBytes);
  putI32(record, 450, user.dlKBytes);
  record.bytes[373] = user.passwordLength;
  putI32(record, 458, user.messages);
  putI32(record, 555, user.cps);
  return record;
}

// SysOp at 255, CoSysOp at 200; the statistics flags are given per test.
ListRunSetup setupWith(char sysopFlag, char coSysopFlag) {
  ListRunSetup setup;
  setup.sysopAccess = 255;
  setup.coSysopAccess = 200;
  // All other flags count their users, so a result can change only through the first two, the
  // SysOp and CoSysOp flags of the statistics pair.
  setup.flagChar.fill('1');
  setup.flagChar[0] = sysopFlag;
  setup.flagChar[1] = coSysopFlag;
  return setup;
}

// The SysOp (left out), two users and the CoSysOp (counted). One user's
// password length byte is far beyond the field; one CPS value is negative.
Statistics sampleStatistics() {
  ListRunSetup setup = setupWith('0', '1');
  Statistics statistics;
  for (const User& user : std::vector<User>{
           {255, 100, 50, 50, 1000, 1000, 8, 99, 5000},
           {10, 10, 3, 5, 7, 100, 200, 4, 3000},
           {65535, 1, 0, 2, 0, 1, 6, 0, -100},
           {200, 0, 0, 0, 0, 0, 3, 0, 1500},
       }) {
    // Three of the four records add to the sums: calls 10 + 1 + 0 = 11, access 10 + 65535 + 200 =
    // 65745, password lengths 200 + 6 + 3 = 209.
    statistics.accumulate(recordOf(user), setup);
  }
  return statistics;
}

// The divisor is 4 although only three records were counted. The negative CPS value lowers the
// sum, 3000 - 100 + 1500 = 4400, but its user is not in the CPS divisor, which gives 4400 / 2 =
// 2200.
TEST(Statistics, StatFileHoldsTotalsAndRoundedDownAverages) {
  // Averages over 4 users: 11/4, 3/4, 7/4, 7/4, 101/4, 65745/4, 209/4, 4/4;
  // CPS 4400 over the 2 users with a positive CPS.
  EXPECT_EQ(sampleStatistics().statFileText(4),
            "4\r\n11\r\n3\r\n7\r\n7\r\n101\r\n"
            "2\r\n0\r\n1\r\n1\r\n25\r\n16436\r\n52\r\n1\r\n2200\r\n");
}

TEST(Statistics, TotalsAreTheStatFileOnesWithTheMessages) {
  const FigureTotals totals = sampleStatistics().totals();
  EXPECT_EQ(totals[Figure::calls], 11);
  EXPECT_EQ(totals[Figure::ulFiles], 3);
  EXPECT_EQ(totals[Figure::dlFiles], 7);
  EXPECT_EQ(totals[Figure::ulKBytes], 7);
  EXPECT_EQ(totals[Figure::dlKBytes], 101);
  EXPECT_EQ(totals[Figure::messages], 4);  // the SysOp's 99 left out
  EXPECT_EQ(totals[Figure::cps], 4400);    // summed for the average, not a total of the board
  // Past 32 bits they add up, not wrap.
  Statistics big;
  for (int i = 0; i < 3; ++i) {
    big.accumulate(recordOf({1, 0, 0, 0, 2147483647, 2147483647, 0, 2147483647, 0}), setupWith('1', '1'));
  }
  EXPECT_EQ(big.totals()[Figure::ulKBytes], 3 * std::int64_t{2147483647});
  EXPECT_EQ(big.totals()[Figure::dlKBytes], 3 * std::int64_t{2147483647});
  EXPECT_EQ(big.totals()[Figure::messages], 3 * std::int64_t{2147483647});
}

TEST(Statistics, EdgeCasesOfTheAverages) {
  struct Case {
    const char* name;
    std::vector<User> users;
    // Passed apart from `users`, because records that were never accumulated still belong to the
    // divisor: in the last case 9 calls over 3 records give 3, and an access sum of 1 gives 0.
    std::int64_t recordCount;
    std::string expected;
  };
  // Each text is the record count, five totals and nine averages. A zero count must give zeros
  // instead of a division by zero, and a lone CPS of -9 stays -9 although no user has a positive
  // one. Rounding goes down, so -7 / 2 is -4, where plain integer division would give -3. Two
  // values of 2147483647 add up to 4294967294, past the signed 32-bit range, and average back to
  // 2147483647.
  std::vector<Case> cases = {
      {"no records", {}, 0, "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"},
      {"no CPS users",
       {{1, 7, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
       2,
       "2\r\n7\r\n0\r\n0\r\n0\r\n0\r\n3\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n"},
      {"negative CPS alone",
       {{1, 0, 0, 0, 0, 0, 0, 0, -9}},
       1,
       "1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n-9\r\n"},
      {"negative totals round toward minus infinity",
       {{0, -7, 0, 0, -1, 0, 0, 0, 0}},
       2,
       "2\r\n-7\r\n0\r\n0\r\n-1\r\n0\r\n-4\r\n0\r\n0\r\n-1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"},
      {"totals beyond 32 bits",
       {{65535, 2147483647, 2147483647, 0, 0, 0, 255, 0, 2147483647},
        {65535, 2147483647, 2147483647, 0, 0, 0, 255, 0, 2147483647}},
       2,
       "2\r\n4294967294\r\n4294967294\r\n0\r\n0\r\n0\r\n2147483647\r\n2147483647\r\n0\r\n0\r\n0\r\n"
       "65535\r\n255\r\n0\r\n2147483647\r\n"},
      {"records never offered still divide",
       {{1, 9, 0, 0, 0, 0, 0, 0, 0}},
       3,
       "3\r\n9\r\n0\r\n0\r\n0\r\n0\r\n3\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Statistics statistics;
    // The totals only grow, so each case starts with a new object. Both flags are '1', which keeps
    // access levels from leaving a record out.
    for (const User& user : c.users) statistics.accumulate(recordOf(user), setupWith('1', '1'));
    EXPECT_EQ(statistics.statFileText(c.recordCount), c.expected);
  }
}

TEST(Statistics, AllbbsFlagsDecideWhoCounts) {
  // Calls of 100 for the SysOp (255), 20 for the CoSysOp (200), 3 for a user.
  struct Case {
    char sysop, coSysop;
    const char* expectedCalls;
  };
  // Only '0' leaves a user out; 'N' and a space count like '1'. The three values have no digit
  // place in common, so the sum shows who was counted: 103 is the SysOp and the user without the
  // CoSysOp.
  for (const Case& c : std::vector<Case>{
           {'0', '1', "23"}, {'1', '1', "123"}, {'N', ' ', "123"}, {'1', '0', "103"}, {'0', '0', "3"}}) {
    SCOPED_TRACE(std::string("flags '") + c.sysop + "' '" + c.coSysop + "'");
    ListRunSetup setup = setupWith(c.sysop, c.coSysop);
    Statistics statistics;
    statistics.accumulate(recordOf({255, 100, 0, 0, 0, 0, 0, 0, 0}), setup);
    statistics.accumulate(recordOf({200, 20, 0, 0, 0, 0, 0, 0, 0}), setup);
    statistics.accumulate(recordOf({1, 3, 0, 0, 0, 0, 0, 0, 0}), setup);
    std::string text = statistics.statFileText(3);
    // The first line, "3" with its CR LF, is three characters long, so a search from position 3
    // finds the end of the second line, the calls total.
    EXPECT_EQ(text.substr(0, text.find("\r\n", 3)), "3\r\n"s + c.expectedCalls);
  }
}

// Each of the three rows is 28 characters wide, which leaves 46 of the 74 columns inside the box
// for the text and padding beside it.
const std::string kLogoRow1 =
    " \xDB\xDC \xDC\xDB\xBF\xDB\xDF\xDF\xDF\xBF\xDB\xDF\xDF\xDC\xBF\xDB   \xDB\xBF\xDB\xDF\xDF\xDB\xBF";
const std::string kLogoRow2 =
    " \xDB \xDF \xDB\xB3\xDB\xDF\xDF \xB3\xDB\xDF\xDF\xDC\xB3\xDF\xDC \xDC\xDF\xB3\xDB  \xDB\xB3";
const std::string kLogoRow3 =
    " \xDF   \xDF\xD9\xDF\xDF\xDF\xDF\xD9\xDF  \xDF\xD9  \xDF  \xD9\xDF\xDF\xDF\xDF\xD9";

const std::vector<std::string> kFooterBox = {
    "  \xDA" + std::string(74, '\xC4') + "\xBF\r\n",
    "  \xB3" + kLogoRow1 + std::string(5, ' ') + "Pelvane 1.00" + std::string(29, ' ') + "\xB3\r\n",
    "  \xB3" + kLogoRow2 + "  (C) 1997-2026 MERVO Team" + std::string(20, ' ') + "\xB3\r\n",
    "  \xB3" + kLogoRow3 + "  Fido: 2:463/59.37  mervo@pelvane.example    \xB3\r\n",
    "  \xC0" + std::string(74, '\xC4') + "\xD9\r\n",
};

TEST(Statistics, UserListSectionAndFooterBox) {
  // Checks the expected lines themselves: 2 spaces, a border, 74 columns and a border make 78,
  // plus CR LF. A wrong padding count shows up here instead of in the long comparison below.
  for (const std::string& line : kFooterBox) EXPECT_EQ(line.size(), 78u + 2);
  std::string expected =
      "\r\n"
      "--------------------- Statistics ---------------------\r\n"
      "\r\n"
      "Total Data:\r\n"
      " Users                      : 4\r\n"
      " Calls                      : 11\r\n"
      " Files UpLoaded             : 3\r\n"
      " Files DownLoaded           : 7\r\n"
      " KBytes UpLoaded            : 7\r\n"
      " KBytes DownLoaded          : 101\r\n"
      "\r\n"
      "Average Data per User:\r\n"
      " Calls                      : 2\r\n"
      " Files UpLoaded             : 0\r\n"
      " Files DownLoaded           : 1\r\n"
      " KBytes UpLoaded            : 1\r\n"
      " KBytes DownLoaded          : 25\r\n"
      " Access Level               : 16436\r\n"
      " Password Length            : 52\r\n"
      " Messages Posted            : 1\r\n"
      " Average Cps                : 2200\r\n"
      "\r\n"
      "------------------------------------------------------\r\n"
      "\r\n";
  for (const std::string& line : kFooterBox) expected += line;
  expected += "\r\n";

  MemoryFileSystem fs;
  fs.addDirectory("mervo");
  ErrorLocation location;
  UserListWriter writer(fs.create(kUserListPath), location);
  // The same sample and count as in the stat.lst test, so the figures must agree with those lines.
  sampleStatistics().finishUserList(writer, 4);
  EXPECT_FALSE(fs.exists(kUserListPath));  // present only once committed
  writer.file().commit();
  EXPECT_EQ(fs.contents(kUserListPath), expected);
  EXPECT_EQ(fs.openOutputs(), 0);
}

}  // namespace
}  // namespace mervo
