#include "lists/user_list_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "lists/list_files.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/user_record_builder.h"

namespace mervo {
namespace {

using namespace std::string_literals;

const std::string kOldComment = "Hello\0\0older comment tail\x01\x07\xB0\xDB\0\0\0\0\0\0\0\0\0\0\0"s;

// A user with an alias, empty texts, a short comment over older bytes,
// access and lines stored as 0xFFFF and the extreme 32-bit counts.
UserRecord fullRecord() {
  return userRecordOf({.name = "John Doe",
                       .address1 = "",
                       .password = "secret",
                       .language = "English",
                       .flags = "ABC",
                       .aka = "J",
                       .figures = {{Figure::calls, 12},
                                   {Figure::ulFiles, 3},
                                   {Figure::dlFiles, 25},
                                   {Figure::ulKBytes, -5},
                                   {Figure::dlKBytes, 2147483647},
                                   {Figure::cps, INT32_MIN}},
                       .protocol = 'Z',
                       .lines = -1,
                       .access = 0xFFFF,
                       // bytes after an empty address; a comment over older bytes
                       .patches = {{140, "JUNK"}, {292, "\x05"s + kOldComment}}});
}

const std::vector<std::string> kFullCard = {
    "\r\n",
    "------------------------- 1 -------------------------\r\n",
    "\r\n",
    "Name          : John Doe AkA J\r\n",
    "BirthDate     : \r\n",
    "Location      : \r\n",
    "Organization  : \r\n",
    "Home Phone    : \r\n",
    "Data Phone    : \r\n",
    "Address1      : \r\n",
    "Address2      : \r\n",
    "Address3      : \r\n",
    "\r\n",
    "Comment       : Hello\0\0older comment tail\x01\x07\xB0\xDB\0\0\0\0\0\0\0\0\0\0\0\r\n"s,
    "Access        : 65535\r\n",
    "Password      : ******\r\n",
    "Flags         : ABC\r\n",
    "Language      : English     UL Files      : 3\r\n",
    "Lines         : -1          DL Files      : 25\r\n",
    "Protocol      : Z           UL KBytes     : -5\r\n",
    "Calls         : 12          DL KBytes     : 2147483647\r\n",
    "Messages      : 0           Cps           : -2147483648\r\n",
};

// No name or alias, a control byte in two texts, a blank protocol and a
// password length byte far beyond the field.
UserRecord oddRecord() {
  return userRecordOf({.location = "A\x01"
                                   "B",
                       .password = "0123456789abcde",
                       .language = "En\x07g",
                       .figures = {{Figure::dlFiles, 3}},
                       .protocol = ' ',
                       .lines = 25,
                       .patches = {{373, "\xC8"}}});
}

const std::vector<std::string> kOddCard = {
    "\r\n",
    "------------------------- 7 -------------------------\r\n",
    "\r\n",
    "Name          : \r\n",
    "BirthDate     : \r\n",
    "Location      : A\x01"
    "B\r\n",
    "Organization  : \r\n",
    "Home Phone    : \r\n",
    "Data Phone    : \r\n",
    "Address1      : \r\n",
    "Address2      : \r\n",
    "Address3      : \r\n",
    "\r\n",
    "Comment       : "s + std::string(40, '\0') + "\r\n",
    "Access        : 0\r\n",
    "Password      : ****************\r\n",
    "Flags         : \r\n",
    // The control byte takes no column, so the padding is one longer.
    "Language      : En\x07g         UL Files      : 0\r\n",
    "Lines         : 25          DL Files      : 3\r\n",
    "Protocol      :             UL KBytes     : 0\r\n",
    "Calls         : 0           DL KBytes     : 0\r\n",
    "Messages      : 0           Cps           : 0\r\n",
};

std::string joined(const std::vector<std::string>& lines) {
  return std::accumulate(lines.begin(), lines.end(), std::string());
}

// Keeps every piece handed to write(), to show when the writer flushes.
class RecordingOutput : public OutputFile {
 public:
  explicit RecordingOutput(std::vector<std::string>& writes, bool& closed)
      : writes_(writes), closed_(closed) {}
  void write(std::string_view bytes) override { writes_.emplace_back(bytes); }
  void prepare() override { closed_ = true; }
  void commit() override { closed_ = true; }
  void putInPlace() override { closed_ = true; }
  void takeBack() noexcept override {}
  void release() noexcept override {}

 private:
  std::vector<std::string>& writes_;
  bool& closed_;
};

TEST(UserListWriter, WritesCardsByteForByte) {
  MemoryFileSystem fs;
  fs.addDirectory("mervo");
  ErrorLocation location;
  UserListWriter writer(fs.create(kUserListPath), location);
  writer.writeCard(1, fullRecord());
  writer.writeCard(7, oddRecord());
  writer.close();
  EXPECT_FALSE(fs.exists(kUserListPath));  // nothing replaces the old list before the commit
  writer.file().commit();
  std::string expected = joined(kFullCard) + joined(kOddCard);
  EXPECT_EQ(fs.contents(kUserListPath), expected);
}

TEST(UserListWriter, CarriageReturnInAValueRestartsTheColumn) {
  // After "ab\rc" the column is 1, so the next zone starts in column 15,
  // as any zoned line of the program would have it.
  const UserRecord record = userRecordOf({.language = "ab\rc"});
  std::vector<std::string> writes;
  bool closed = false;
  ErrorLocation location;
  UserListWriter writer(std::make_unique<RecordingOutput>(writes, closed), location, 0);
  writer.writeCard(1, record);
  ASSERT_EQ(writes.size(), 22u);
  EXPECT_EQ(writes[17], "Language      : ab\rc             UL Files      : 0\r\n");
}

TEST(UserListWriter, NoCardsGiveAnEmptyFile) {
  MemoryFileSystem fs;
  fs.addDirectory("mervo");
  ErrorLocation location;
  UserListWriter writer(fs.create(kUserListPath), location);
  writer.close();
  writer.file().commit();
  EXPECT_TRUE(fs.exists(kUserListPath));
  EXPECT_EQ(fs.contents(kUserListPath), "");
}

TEST(UserListWriter, HandsOverWholeLinesOnceTheThresholdIsReached) {
  std::vector<std::string> writes;
  bool closed = false;
  ErrorLocation location;
  // The first four lines come to 2 + 56 + 2 + 32 = 92 bytes.
  UserListWriter writer(std::make_unique<RecordingOutput>(writes, closed), location, 90);
  writer.writeCard(1, fullRecord());
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes[0], kFullCard[0] + kFullCard[1] + kFullCard[2] + kFullCard[3]);
  for (const std::string& piece : writes) {
    EXPECT_GE(piece.size(), 90u);
    EXPECT_EQ(piece.substr(piece.size() - 2), "\r\n");
  }
  EXPECT_FALSE(closed);
  writer.close();
  EXPECT_TRUE(closed);
  EXPECT_EQ(joined(writes), joined(kFullCard));
}

TEST(UserListWriter, ThresholdZeroWritesEveryLineAlone) {
  std::vector<std::string> writes;
  bool closed = false;
  ErrorLocation location;
  UserListWriter writer(std::make_unique<RecordingOutput>(writes, closed), location, 0);
  writer.writeCard(1, fullRecord());
  EXPECT_EQ(writes, kFullCard);
}

TEST(UserListWriter, DiskFullReportsTheLocationOfTheLineBeingWritten) {
  // Up to and including the Address2 line the scan location stands; from
  // the Address3 line on the output location does.
  for (std::size_t failing = 0; failing < kFullCard.size(); ++failing) {
    SCOPED_TRACE("failing line " + std::to_string(failing + 1));
    std::size_t room = 0;
    for (std::size_t i = 0; i < failing; ++i) room += kFullCard[i].size();
    MemoryFileSystem fs;
    fs.addDirectory("mervo");
    fs.addFile(kUserListPath, "old list");
    ErrorLocation location;
    location.set(kLocationScan);
    {
      FaultInjectingFileSystem faulty(fs);
      UserListWriter writer(faulty.create(kUserListPath), location, 0);
      faulty.diskFullAfter(room);
      try {
        writer.writeCard(1, fullRecord());
        ADD_FAILURE() << "the full disk went unnoticed";
      } catch (const RunError& error) {
        EXPECT_EQ(error.number(), kDiskFull);
      }
    }
    EXPECT_EQ(location.current(), failing < 11 ? kLocationScan : kLocationOutput);
    EXPECT_EQ(fs.contents(kUserListPath), "old list");
    EXPECT_EQ(fs.openOutputs(), 0);
  }
}

// Keeps the pieces written and fails the write of piece `failing` (from
// 0) as a full disk does; written on the writer's own thread when
// `background`.
class PieceOutput : public OutputFile {
 public:
  PieceOutput(std::vector<std::string>& pieces, std::size_t failing, bool background)
      : pieces_(pieces), failing_(failing), background_(background) {}
  void write(std::string_view bytes) override {
    if (pieces_.size() == failing_) throw RunError(kDiskFull, "disk full");
    pieces_.emplace_back(bytes);
  }
  bool writesFromAnyThread() const override { return background_; }
  void prepare() override {}
  void commit() override {}
  void putInPlace() override {}
  void takeBack() noexcept override {}
  void release() noexcept override {}

 private:
  std::vector<std::string>& pieces_;
  std::size_t failing_;
  bool background_;
};

struct PieceRun {
  std::vector<std::string> pieces;
  int location = 0;
  bool failed = false;
};

// Sixty cards of two kinds, pieces of at least 4 KiB, the scan location
// set before each card as the list run sets it.
PieceRun writePieces(std::size_t failing, bool background) {
  PieceRun run;
  ErrorLocation location;
  try {
    UserListWriter writer(std::make_unique<PieceOutput>(run.pieces, failing, background), location, 4096);
    for (int i = 1; i <= 60; ++i) {
      location.set(kLocationScan);
      writer.writeCard(i, i % 3 == 0 ? oddRecord() : fullRecord());
    }
    location.set(kLocationOutput);
    writer.close();
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), kDiskFull);
    run.failed = true;
  }
  run.location = location.current();
  return run;
}

TEST(UserListWriter, InTheBackgroundTheSameBytesAndTheSameFailures) {
  const PieceRun whole = writePieces(SIZE_MAX, false);
  ASSERT_FALSE(whole.failed);
  ASSERT_GE(whole.pieces.size(), 6u);
  EXPECT_EQ(writePieces(SIZE_MAX, true).pieces, whole.pieces);
  // Each piece's failure, found a piece later, still tells the location of
  // the line that handed it over, as a write made at once does.
  std::vector<int> locations;
  for (std::size_t failing = 0; failing < whole.pieces.size(); ++failing) {
    SCOPED_TRACE("failing piece " + std::to_string(failing));
    const PieceRun atOnce = writePieces(failing, false);
    const PieceRun ahead = writePieces(failing, true);
    EXPECT_TRUE(atOnce.failed);
    EXPECT_TRUE(ahead.failed);
    EXPECT_EQ(ahead.location, atOnce.location);
    EXPECT_EQ(ahead.pieces, atOnce.pieces);
    locations.push_back(atOnce.location);
  }
  // The fixture hands pieces over at lines of both locations.
  EXPECT_NE(std::find(locations.begin(), locations.end(), kLocationScan), locations.end());
  EXPECT_NE(std::find(locations.begin(), locations.end(), kLocationOutput), locations.end());
}

}  // namespace
}  // namespace mervo
