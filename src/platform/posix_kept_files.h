#pragma once
// The old files a group commit kept aside, let go on a thread of their own.
// Freeing the old copy of a large list is the file system's slowest step
// of a commit (its cached pages and its blocks go, some 90 ms for a list of
// a million users), and nothing the run does next needs it done: the run
// goes on meanwhile, and only a directory's lock, or the end of the file
// system, waits for it.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace mervo {

class KeptFileRemover {
 public:
  KeptFileRemover() = default;
  // Waits until every file handed over is gone.
  ~KeptFileRemover();
  KeptFileRemover(const KeptFileRemover&) = delete;
  KeptFileRemover& operator=(const KeptFileRemover&) = delete;

  // Unlinks `path` (relative: to the current directory now) on the thread,
  // soon; at once where no thread can be had.
  void remove(std::string path) noexcept;
  // Returns once every file handed over so far is gone.
  void drain() noexcept;

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> waiting_;
  bool busy_ = false;  // a file taken from waiting_ is being unlinked
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace mervo
