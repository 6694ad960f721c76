#pragma once
// Reads users.tor record after record, in large sequential reads.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/file_system.h"
#include "userfile/user_record.h"

namespace mervo {

inline constexpr const char* kUserFileName = "users.tor";

// Records in a file of `length` bytes: length / 624 rounded to nearest,
// halves to even.
std::int64_t recordCount(std::uint64_t length);

class UserFile {
 public:
  explicit UserFile(std::unique_ptr<InputFile> file);
  // Fills `record` with record `recordNumber` (from 1). Records are read in
  // order, each once: `recordNumber` is always the one after the last.
  // Bytes beyond the end of the file read as 0.
  void readRecord(std::int64_t recordNumber, UserRecord& record);

 private:
  std::unique_ptr<InputFile> file_;
  std::vector<char> buffer_;
  // ... implementation state
};

}  // namespace mervo
