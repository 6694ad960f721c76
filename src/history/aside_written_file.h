#pragma once
// An output file whose bytes are laid out and written on threads of their
// own from the moment it is made, while the caller goes on with other work
// (the other files of its set, their flushes): one thread lays the next
// piece out while another writes the one before, so that a large file
// whose bytes take a while to lay out costs the run little more than the
// writing of its bytes and its flush.

#include <array>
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

  // Starts `bytes` laying out `file`'s content, handing it to the writer a
  // piece at a time; `file` must take writes from any thread, and what
  // `bytes` reads must stay as it is until the file is prepared or
  // destroyed.
  AsideWrittenFile(std::unique_ptr<OutputFile> file, std::function<void(const PieceWriter&)> bytes);
  // Gives the file up, waits for its threads, and removes it as an
  // unfinished file is removed.
  ~AsideWrittenFile() override;
  AsideWrittenFile(const AsideWrittenFile&) = delete;
  AsideWrittenFile& operator=(const AsideWrittenFile&) = delete;

  // The pieces laid out from now on go nowhere; the file can no longer be
  // prepared. For a file that will not be committed (another of its set
  // failed): the rest of its bytes costs no writes.
  void giveUp();

  // Its bytes are its own: refused.
  void write(std::string_view bytes) override;
  // Flushed with a group's other files, on whatever thread: its own
  // threads need none of the caller's.
  bool writesFromAnyThread() const override { return true; }
  // Wait for the writing, then flush or prepare the file; a failure of
  // the writing is thrown here, and again at every later step.
  void flushContents() override;
  void prepare() override;
  void commit() override;
  void putInPlace() override;
  void takeBack() noexcept override;
  void release() noexcept override;
  std::string placedDirectory() const override;
  void syncPlacement() noexcept override;

 private:
  void handOn(std::string_view piece);
  // Waits until every byte is written.
  void finishWriting();

  std::unique_ptr<OutputFile> file_;
  std::atomic<bool> givenUp_ = false;
  // A piece being written, and the next one.
  std::array<std::string, 2> pieces_;
  std::size_t next_ = 0;
  // Last, as they go first, the one that lays out before the one that
  // writes what it hands on.
  BackgroundTask writer_;
  BackgroundTask layout_;
};

}  // namespace mervo
