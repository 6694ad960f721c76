#pragma once
// Reads users.tor record after record, in large sequential reads.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "files/background_task.h"
#include "files/file_system.h"
#include "userfile/user_record.h"

namespace mervo {

inline constexpr const char* kUserFileName = "users.tor";

// Records in a file of `length` bytes: length / 624 rounded to nearest,
// halves to even.
std::int64_t recordCount(std::uint64_t length);

// `path` (shown as `shown`) changed during every one of `passes` passes
// over it; `listsWritten` whether the last pass's lists were committed
// before it changed again. 70: another program holds the file.
RunError userFileUnstableError(const std::string& path, const std::string& shown, int passes,
                               bool listsWritten);

class UserFile {
 public:
  // `blockRecords` is how many whole records one read asks for. A file that
  // can be read from another thread is read there one block ahead.
  explicit UserFile(std::unique_ptr<InputFile> file, std::size_t blockRecords = kDefaultBlockRecords);
  // Fills `record` with record `recordNumber` (from 1). Records are read in
  // order, each once: `recordNumber` is always the one after the last (a
  // number further on skips the records between; an earlier one is
  // RunError 5). Bytes beyond the end of the file read as 0.
  void readRecord(std::int64_t recordNumber, UserRecord& record);

  // About 256 KiB of whole records per read: large enough that the reads
  // cost little, small enough that two blocks stay a small part of the
  // run's memory.
  static constexpr std::size_t kDefaultBlockRecords = (std::size_t{1} << 18) / kRecordSize;

 private:
  struct Block {
    std::vector<char> bytes;
    std::size_t filled = 0;  // bytes of the file held in `bytes`
    bool atEnd = false;      // the file had no more after them
  };

  // Makes the next block current; returns false when the file has no more
  // bytes.
  bool fillBlock();
  // Reads the file into `block` until it is full or the file ends.
  void read(Block& block);

  std::unique_ptr<InputFile> file_;
  // The current block, and the one read ahead.
  std::array<Block, 2> blocks_;
  int current_ = 0;
  std::size_t position_ = 0;  // offset in the current block of the next record
  std::int64_t nextRecord_ = 1;
  // Last, so that it stops before the blocks and the file go.
  std::unique_ptr<BackgroundTask> ahead_;
};

}  // namespace mervo
