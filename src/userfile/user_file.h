#pragma once
// Reads users.tor record after record, in large sequential reads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/run_error.h"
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
  // `blockRecords` is how many whole records one read asks for.
  explicit UserFile(std::unique_ptr<InputFile> file, std::size_t blockRecords = kDefaultBlockRecords);
  // Fills `record` with record `recordNumber` (from 1). Records are read in
  // order, each once: `recordNumber` is always the one after the last (a
  // number further on skips the records between; an earlier one is
  // RunError 5). Bytes beyond the end of the file read as 0.
  void readRecord(std::int64_t recordNumber, UserRecord& record);

  // About 1 MiB of whole records per read.
  static constexpr std::size_t kDefaultBlockRecords = (std::size_t{1} << 20) / kRecordSize;

 private:
  // Reads the next block; returns false when the file has no more bytes.
  bool fillBlock();

  std::unique_ptr<InputFile> file_;
  std::vector<char> buffer_;
  std::size_t filled_ = 0;    // bytes of the file held in buffer_
  std::size_t position_ = 0;  // offset in buffer_ of the next record
  std::int64_t nextRecord_ = 1;
  bool atEnd_ = false;
};

}  // namespace mervo
