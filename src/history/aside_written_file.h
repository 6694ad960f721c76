#pragma once
// An output file whose bytes are written on a thread of its own from the
// moment it is made, while the caller goes on with other work (the other
// files of its set, their flushes): a large file whose bytes take a while
// to lay out costs the run little more than its own flush.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "files/background_task.h"
#include "files/file_system.h"

namespace mervo {

class AsideWrittenFile final : public OutputFile {
 public:
  using PieceWriter = std::function<void(std::string_view)>;

  // Starts `bytes` writing `file`'s content, a piece at a time, on a thread
  // of its own; `file` must take writes from any thread, and what `bytes`
  // reads must stay as it is until the file is prepared or destroyed.
  AsideWrittenFile(std::unique_ptr<OutputFile> file, std::function<void(const PieceWriter&)> bytes);
  // Stops the writing at its next piece, then removes the file as an
  // unfinished file is removed.
  ~AsideWrittenFile() override;
  AsideWrittenFile(const AsideWrittenFile&) = delete;
  AsideWrittenFile& operator=(const AsideWrittenFile&) = delete;

  // Its bytes are its own: refused.
  void write(std::string_view bytes) override;
  // Waits for the writing, then prepares the file; a failure of the writing
  // is thrown here, and again at every later step.
  void prepare() override;
  void commit() override;
  void putInPlace() override;
  void takeBack() noexcept override;
  void release() noexcept override;
  std::string placedDirectory() const override;
  void syncPlacement() noexcept override;

 private:
  std::unique_ptr<OutputFile> file_;
  std::atomic<bool> abandoned_ = false;
  // Last, as it goes first: its thread writes the file.
  BackgroundTask writing_;
};

}  // namespace mervo
