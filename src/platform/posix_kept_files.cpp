#include "platform/posix_kept_files.h"

#include <unistd.h>

#include <utility>

#include "platform/posix_paths.h"

namespace mervo {

KeptFileRemover::~KeptFileRemover() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void KeptFileRemover::remove(std::string path) noexcept {
  try {
    // Whole, as the current directory may change before the thread gets to it.
    std::string whole = wholePath(path);
    {
      std::lock_guard<std::mutex> hold(mutex_);
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
      waiting_.push_back(std::move(whole));
    }
    changed_.notify_all();
  } catch (...) {
    // No thread or no memory to be had: the run waits for it after all.
    ::unlink(path.c_str());
  }
}

void KeptFileRemover::drain() noexcept {
  std::unique_lock<std::mutex> hold(mutex_);
  changed_.wait(hold, [this] { return waiting_.empty() && !busy_; });
}

void KeptFileRemover::run() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    changed_.wait(hold, [this] { return !waiting_.empty() || stopping_; });
    if (waiting_.empty()) return;
    const std::string path = std::move(waiting_.front());
    waiting_.pop_front();
    busy_ = true;
    hold.unlock();
    ::unlink(path.c_str());
    hold.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace mervo
