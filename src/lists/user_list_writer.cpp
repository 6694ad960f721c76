#include "lists/user_list_writer.h"

#include <algorithm>
#include <thread>

#include "lists/card_layout.h"

namespace mervo {

using card_layout::ensureRoom;
using card_layout::kCardRoom;

namespace {

// The pipeline keeps five threads busy (the scan, the user file's
// read-ahead, two card makers and the writer): on a machine with fewer
// than four cores they take turns, and the list is made slower than on
// the scan's thread alone.
bool enoughCoresForThePipeline() {
  return std::thread::hardware_concurrency() >= 4;
}

}  // namespace

UserListWriter::UserListWriter(std::unique_ptr<OutputFile> file, ErrorLocation& location,
                               std::size_t flushThreshold)
    : file_(std::move(file)), location_(location), flushThreshold_(flushThreshold) {
  // Making cards on other threads pays only for large pieces.
  if (file_->writesFromAnyThread() && flushThreshold >= kCardRoom && enoughCoresForThePipeline()) {
    pipeline_ = std::make_unique<CardPipeline>(*file_, location_, flushThreshold);
    return;
  }
  // One line more than the threshold is the most that waits as a rule.
  ensureRoom(buffer_, used_, std::min<std::size_t>(flushThreshold, std::size_t{16} << 20) + kCardRoom);
}

void UserListWriter::append(std::string_view bytes) {
  used_ = static_cast<std::size_t>(card_layout::put(buffer_.data() + used_, bytes) - buffer_.data());
}

UserRecord& UserListWriter::nextRecord() {
  return pipeline_ ? pipeline_->nextRecord() : record_;
}

void UserListWriter::endOfLine() {
  if (pipeline_) {
    if (!text_.bytes().empty()) pipeline_->addLine(text_.take(), location_.current());
    return;
  }
  if (!text_.bytes().empty()) {
    ensureRoom(buffer_, used_, text_.bytes().size());
    append(text_.bytes());
    text_.take();
  }
  if (used_ >= flushThreshold_) flush();
}

void UserListWriter::flush() {
  if (used_ == 0) return;
  file_->write(std::string_view(buffer_.data(), used_));
  used_ = 0;
}

void UserListWriter::close() {
  endOfLine();
  if (pipeline_) {
    pipeline_->finish(location_.current());
  } else {
    flush();
  }
  file_->prepare();
}

char* UserListWriter::endCardLine(char* end) {
  used_ = static_cast<std::size_t>(end - buffer_.data());
  if (used_ < flushThreshold_) return end;
  flush();
  return buffer_.data();
}

void UserListWriter::writeCard(std::int64_t recordNumber, const UserRecord& record) {
  if (pipeline_) {
    pipeline_->addCard(recordNumber, record, location_.current());
    location_.set(kLocationOutput);
    return;
  }
  ensureRoom(buffer_, used_, kCardRoom);
  card_layout::layCard(
      buffer_.data() + used_, recordNumber, record, [this](char* end) { return endCardLine(end); },
      [this] { location_.set(kLocationOutput); });
}

}  // namespace mervo
