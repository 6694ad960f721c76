#include "history/aside_written_file.h"

#include <stdexcept>
#include <utility>

#include "base/run_error.h"

namespace mervo {

AsideWrittenFile::AsideWrittenFile(std::unique_ptr<OutputFile> file,
                                   std::function<void(const PieceWriter&)> bytes)
    : file_(std::move(file)) {
  layout_.start([this, bytes = std::move(bytes)] {
    bytes([this](std::string_view piece) { handOn(piece); });
    // The last piece written, or the writer's failure.
    writer_.wait();
  });
}

AsideWrittenFile::~AsideWrittenFile() {
  giveUp();
}

void AsideWrittenFile::giveUp() {
  givenUp_.store(true, std::memory_order_relaxed);
}

void AsideWrittenFile::handOn(std::string_view piece) {
  if (givenUp_.load(std::memory_order_relaxed)) return;
  // The writer may still be writing the other piece; this one's write was
  // waited for when the other was handed on.
  std::string& held = pieces_[next_];
  held.assign(piece);
  next_ = 1 - next_;
  writer_.start([this, &held] { file_->write(held); });
}

void AsideWrittenFile::write(std::string_view) {
  throw std::logic_error("a file written aside takes no bytes from its caller");
}

void AsideWrittenFile::finishWriting() {
  layout_.wait();
  if (givenUp_.load(std::memory_order_relaxed)) {
    throw RunError(kIllegalCall, "a file given up is not prepared");
  }
}

void AsideWrittenFile::flushContents() {
  finishWriting();
  file_->flushContents();
}

void AsideWrittenFile::prepare() {
  finishWriting();
  file_->prepare();
}

void AsideWrittenFile::commit() {
  prepare();
  file_->commit();
}

void AsideWrittenFile::putInPlace() {
  prepare();
  file_->putInPlace();
}

void AsideWrittenFile::takeBack() noexcept {
  file_->takeBack();
}
void AsideWrittenFile::release() noexcept {
  file_->release();
}
std::string AsideWrittenFile::placedDirectory() const {
  return file_->placedDirectory();
}
void AsideWrittenFile::syncPlacement() noexcept {
  file_->syncPlacement();
}

}  // namespace mervo
