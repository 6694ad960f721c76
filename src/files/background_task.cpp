/*
 * Hands jobs from a caller to one worker thread through a single slot guarded by a mutex. The flag
 * inHand_ stays true from start until the job has ended, and one condition variable wakes both
 * sides when it changes.
 */
#include "files/background_task.h"

#include <utility>

namespace mervo {

BackgroundTask::BackgroundTask() : thread_([this] { run(); }) {}

BackgroundTask::~BackgroundTask() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundTask::waitForJob(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !inHand_; });
  // The failure is not cleared here, so later calls throw it again.
  if (failure_) std::rethrow_exception(failure_);
}

void BackgroundTask::start(std::function<void()> job) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    waitForJob(lock);
    job_ = std::move(job);
    inHand_ = true;
  }
  changed_.notify_all();
}

void BackgroundTask::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  waitForJob(lock);
}

void BackgroundTask::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // The job in hand is done even when stopping, so that what it works on
    // sees no other call while it runs.
    changed_.wait(lock, [this] { return inHand_ || stopping_; });
    if (!inHand_) return;
    std::function<void()> job = std::move(job_);
    // Unlocked while the job runs, so that the destructor can set stopping_ and callers can sleep
    // in wait.
    lock.unlock();
    std::exception_ptr failure;
    try {
      job();
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    failure_ = failure;
    inHand_ = false;
    changed_.notify_all();
  }
}

}  // namespace mervo
