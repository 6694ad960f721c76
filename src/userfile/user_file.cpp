#include "userfile/user_file.h"

#include <algorithm>
#include <cstring>

#include "base/run_error.h"

namespace mervo {

std::int64_t recordCount(std::uint64_t length) {
  std::uint64_t quotient = length / kRecordSize;
  std::uint64_t remainder = length % kRecordSize;
  constexpr std::uint64_t half = kRecordSize / 2;
  // 936 bytes leave 312 after one record, exactly half, and 1 is odd, so the count is 2; 1560
  // leave the same after two, and it stays 2.
  bool up = remainder > half || (remainder == half && quotient % 2 == 1);
  return static_cast<std::int64_t>(quotient + (up ? 1 : 0));
}

UserFile::UserFile(std::unique_ptr<InputFile> file, std::size_t blockRecords) : file_(std::move(file)) {
  const std::size_t size = std::max<std::size_t>(blockRecords, 1) * kRecordSize;
  blocks_[0].bytes.resize(size);
  if (file_->readsFromAnyThread()) {
    blocks_[1].bytes.resize(size);
    ahead_ = std::make_unique<BackgroundTask>();
    // Block 0 is current but still empty, so the first readRecord calls fillBlock, which swaps to
    // this block.
    ahead_->start([this] { read(blocks_[1]); });
  }
}

void UserFile::read(Block& block) {
  block.filled = 0;
  // A read may return less than asked for before the end of the file.
  while (!block.atEnd && block.filled < block.bytes.size()) {
    std::size_t got = file_->read(block.bytes.data() + block.filled, block.bytes.size() - block.filled);
    // Never reset, so a file that grows after its end was seen is not read further.
    if (got == 0) block.atEnd = true;
    block.filled += got;
  }
}

bool UserFile::fillBlock() {
  position_ = 0;
  if (!ahead_) {
    read(blocks_[0]);
    return blocks_[0].filled > 0;
  }
  if (blocks_[current_].atEnd) {
    // Nothing was read ahead past the end.
    blocks_[current_].filled = 0;
    return false;
  }
  // The block read ahead becomes current (or its read's failure comes
  // now, where a read made at once would have failed).
  ahead_->wait();
  // Only after the wait, since until then the task may still be writing this block.
  current_ = 1 - current_;
  if (!blocks_[current_].atEnd) {
    Block& next = blocks_[1 - current_];
    ahead_->start([this, &next] { read(next); });
  }
  return blocks_[current_].filled > 0;
}

void UserFile::readRecord(std::int64_t recordNumber, UserRecord& record) {
  if (recordNumber < nextRecord_) throw RunError(kIllegalCall, "records are read in order");
  for (; nextRecord_ <= recordNumber; ++nextRecord_) {
    // position_ moves by whole records and can pass `filled` when the last one is short, hence >=
    // rather than ==.
    if (position_ >= blocks_[current_].filled && !fillBlock()) {
      // Past the end of the file every record is zeros; nothing is left to skip.
      record.bytes.fill(0);
      nextRecord_ = recordNumber + 1;
      return;
    }
    if (nextRecord_ < recordNumber) {
      position_ += kRecordSize;
      continue;
    }
    const Block& block = blocks_[current_];
    // If the file ends 100 bytes into a record, 100 bytes are copied and the rest is zeroed, so
    // nothing of the caller's old record remains.
    std::size_t available = std::min(kRecordBytesRead, block.filled - position_);
    std::memcpy(record.bytes.data(), block.bytes.data() + position_, available);
    std::fill(record.bytes.begin() + static_cast<std::ptrdiff_t>(available), record.bytes.end(), 0);
    position_ += kRecordSize;
  }
}

RunError userFileUnstableError(const std::string& path, const std::string& shown, int passes,
                               bool listsWritten) {
  return RunError(kPermissionDenied, path + ": changed during every pass",
                  FailureFacts{.path = path,
                               .role = PathRole::UserFile,
                               .kind = FailureKind::UserFileUnstable,
                               .shownPath = shown,
                               .count = passes,
                               .listsWritten = listsWritten});
}

}  // namespace mervo
