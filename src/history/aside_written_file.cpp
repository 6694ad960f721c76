#include "history/aside_written_file.h"

#include <stdexcept>
#include <utility>

namespace mervo {

AsideWrittenFile::AsideWrittenFile(std::unique_ptr<OutputFile> file,
                                   std::function<void(const PieceWriter&)> bytes)
    : file_(std::move(file)) {
  writing_.start([this, bytes = std::move(bytes)] {
    // An abandoned file's pieces go nowhere: the rest is laid out for
    // nothing, but no more of it is written.
    bytes([this](std::string_view piece) {
      if (!abandoned_.load(std::memory_order_relaxed)) file_->write(piece);
    });
  });
}

AsideWrittenFile::~AsideWrittenFile() {
  abandoned_.store(true, std::memory_order_relaxed);
  // The writing is done before the file goes: BackgroundTask's own end
  // waits for it, and the members go in reverse order.
}

void AsideWrittenFile::write(std::string_view) {
  throw std::logic_error("a file written aside takes no bytes from its caller");
}

void AsideWrittenFile::prepare() {
  writing_.wait();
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
