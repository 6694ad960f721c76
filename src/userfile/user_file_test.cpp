#include "userfile/user_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

TEST(RecordCount, RoundsToNearestWithHalvesToEven) {
  struct Case {
    std::uint64_t length;
    std::int64_t expected;
  };
  for (const Case& c : std::vector<Case>{{0, 0},
                                         {311, 0},
                                         {312, 0},
                                         {313, 1},
                                         {623, 1},
                                         {624, 1},
                                         {935, 1},
                                         {936, 2},
                                         {1560, 2},
                                         {1561, 3},
                                         {2184, 4},
                                         {624000000, 1000000},
                                         // Beyond any 16-bit or 32-bit count.
                                         {624ull * 5000000000ull + 400, 5000000001}}) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(recordCount(c.length), c.expected);
  }
}

// Hands out at most `chunk` bytes per read and counts the reads.
class ChunkedInput : public InputFile {
 public:
  ChunkedInput(std::string bytes, std::size_t chunk, int& reads)
      : bytes_(std::move(bytes)), chunk_(chunk), reads_(reads) {}
  std::size_t read(char* buffer, std::size_t size) override {
    ++reads_;
    std::size_t n = std::min({size, chunk_, bytes_.size() - pos_});
    std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t pos_ = 0;
  int& reads_;
};

// Record i of the fixture is filled with the byte i, so that every byte
// shows which record it came from.
std::string recordsOf(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes.append(kRecordSize, static_cast<char>(i));
  return bytes;
}

std::string bytesOf(const UserRecord& record) {
  return std::string(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
}

TEST(UserFile, ShortLastRecordIsPaddedWithZeros) {
  // 936 bytes: one and a half records, counted as two.
  std::string file = recordsOf(2).substr(0, 936);
  int reads = 0;
  UserFile users(std::make_unique<ChunkedInput>(file, 1 << 20, reads));
  UserRecord record;
  record.bytes.fill(0xAA);  // whatever the caller held is overwritten
  users.readRecord(1, record);
  EXPECT_EQ(bytesOf(record), std::string(559, '\x01'));
  record.bytes.fill(0xAA);
  users.readRecord(2, record);
  EXPECT_EQ(bytesOf(record), std::string(312, '\x02') + std::string(247, '\0'));
  // A record wholly past the end reads as zeros.
  record.bytes.fill(0xAA);
  users.readRecord(3, record);
  EXPECT_EQ(bytesOf(record), std::string(559, '\0'));
}

TEST(UserFile, EveryRecordComesWholeAcrossBlocksAndShortReads) {
  // Blocks of 3 records, reads of at most 1000 bytes: records straddle
  // both kinds of boundary. The file ends 100 bytes into record 8.
  std::string file = recordsOf(8).substr(0, 7 * kRecordSize + 100);
  int reads = 0;
  UserFile users(std::make_unique<ChunkedInput>(file, 1000, reads), 3);
  UserRecord record;
  for (int i = 1; i <= 7; ++i) {
    SCOPED_TRACE(i);
    users.readRecord(i, record);
    EXPECT_EQ(bytesOf(record), std::string(559, static_cast<char>(i)));
  }
  users.readRecord(8, record);
  EXPECT_EQ(bytesOf(record), std::string(100, '\x08') + std::string(459, '\0'));
}

TEST(UserFile, ReadsInLargeBlocksNotPerRecord) {
  const int count = 5000;
  int reads = 0;
  UserFile users(std::make_unique<ChunkedInput>(recordsOf(count), std::size_t{1} << 30, reads));
  UserRecord record;
  for (int i = 1; i <= count; ++i) users.readRecord(i, record);
  EXPECT_EQ(record.bytes[0], static_cast<std::uint8_t>(count));
  // One read per block of kDefaultBlockRecords; the last read finds the end.
  EXPECT_LE(reads, count / static_cast<int>(UserFile::kDefaultBlockRecords) + 2);
}

TEST(UserFile, EmptyFileGivesZeroRecords) {
  int reads = 0;
  UserFile users(std::make_unique<ChunkedInput>("", 1, reads));
  UserRecord record;
  record.bytes.fill(0xAA);
  users.readRecord(1, record);
  EXPECT_EQ(bytesOf(record), std::string(559, '\0'));
}

TEST(UserFile, SkipsForwardButNeverBack) {
  int reads = 0;
  UserFile users(std::make_unique<ChunkedInput>(recordsOf(6), 1 << 20, reads), 2);
  UserRecord record;
  users.readRecord(2, record);
  EXPECT_EQ(record.bytes[0], 2);
  users.readRecord(5, record);
  EXPECT_EQ(record.bytes[0], 5);
  EXPECT_EQ(errorOf([&] { users.readRecord(5, record); }), kIllegalCall);
}

// A file that changes while it is read: every read sees the bytes as they are
// at that moment. `bytes` belongs to the test, which changes it between reads.
class LiveInput : public InputFile {
 public:
  LiveInput(const std::string& bytes, std::size_t chunk) : bytes_(bytes), chunk_(chunk) {}
  std::size_t read(char* buffer, std::size_t size) override {
    if (pos_ >= bytes_.size()) return 0;
    std::size_t n = std::min({size, chunk_, bytes_.size() - pos_});
    std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  const std::string& bytes_;
  std::size_t chunk_;
  std::size_t pos_ = 0;
};

TEST(UserFile, FileCutShortWhileReadGivesZerosFromItsNewEnd) {
  // Blocks of two records: records 1 and 2 are read before the cut, which
  // ends the file 100 bytes into record 4.
  std::string file = recordsOf(6);
  UserFile users(std::make_unique<LiveInput>(file, 1000), 2);
  UserRecord record;
  users.readRecord(1, record);
  EXPECT_EQ(record.bytes[0], 1);
  file.resize(3 * kRecordSize + 100);
  users.readRecord(2, record);
  EXPECT_EQ(bytesOf(record), std::string(559, '\x02'));
  users.readRecord(3, record);
  EXPECT_EQ(bytesOf(record), std::string(559, '\x03'));
  users.readRecord(4, record);
  EXPECT_EQ(bytesOf(record), std::string(100, '\x04') + std::string(459, '\0'));
  users.readRecord(5, record);
  EXPECT_EQ(bytesOf(record), std::string(559, '\0'));
  // Grown again after its end was seen (a file being rewritten): what comes
  // now belongs to another file, and the records go on reading as zeros.
  file = recordsOf(8);
  for (int i = 6; i <= 8; ++i) {
    SCOPED_TRACE(i);
    users.readRecord(i, record);
    EXPECT_EQ(bytesOf(record), std::string(559, '\0'));
  }
}

// Reads at most `chunk` bytes at a time, fails read number `failing`
// (from 0) as a broken disk does, and may be read from another thread.
class AheadInput : public InputFile {
 public:
  AheadInput(std::string bytes, std::size_t chunk, int failing, bool ahead)
      : bytes_(std::move(bytes)), chunk_(chunk), failing_(failing), ahead_(ahead) {}
  std::size_t read(char* buffer, std::size_t size) override {
    if (reads_++ == failing_) throw RunError(kDeviceIoError, "read failed");
    std::size_t n = std::min({size, chunk_, bytes_.size() - pos_});
    std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }
  bool readsFromAnyThread() const override { return ahead_; }

 private:
  std::string bytes_;
  std::size_t chunk_;
  int failing_;
  bool ahead_;
  std::size_t pos_ = 0;
  int reads_ = 0;
};

// The records read up to the end or the first failure, each as its first
// byte, and the number of the record whose read failed (0: none).
std::pair<std::string, int> readAll(const std::string& file, std::size_t chunk, int failing, bool ahead) {
  UserFile users(std::make_unique<AheadInput>(file, chunk, failing, ahead), 3);
  std::string firstBytes;
  UserRecord record;
  for (int i = 1; i <= 12; ++i) {
    const int error = errorOf([&] { users.readRecord(i, record); });
    if (error != -1) {
      EXPECT_EQ(error, kDeviceIoError);
      return {firstBytes, i};
    }
    // The rest of each record matches its first byte.
    EXPECT_EQ(bytesOf(record), std::string(559, static_cast<char>(record.bytes[0])));
    firstBytes += static_cast<char>('0' + record.bytes[0]);
  }
  return {firstBytes, 0};
}

TEST(UserFile, ReadAheadGivesTheSameRecordsAndTheSameFailures) {
  // Ten records in blocks of three; past the end every record is zeros.
  const std::string file = recordsOf(10);
  for (std::size_t chunk : {std::size_t{1000}, std::size_t{1} << 20}) {
    for (int failing = -1; failing < 8; ++failing) {
      SCOPED_TRACE(::testing::Message() << "reads of " << chunk << ", failing read " << failing);
      const auto atOnce = readAll(file, chunk, failing, false);
      EXPECT_EQ(readAll(file, chunk, failing, true), atOnce);
      if (failing < 0) {
        EXPECT_EQ(atOnce, std::make_pair(std::string("123456789:00"), 0));
      }
    }
  }
}

}  // namespace
}  // namespace mervo
