#include "files/background_task.h"

#include <chrono>
#include <utility>

namespace mervo {

namespace {

// How long a thread looks for the other side's next step before it sleeps.
// The steps of a pipeline come tens of microseconds apart; waking a thread
// that slept costs about as much as that again, on both sides.
constexpr std::chrono::microseconds kSpinFor{50};

// Looks until `ready()` or the time is up; true when ready. Between looks
// the processor goes to any other thread that wants it: on a busy machine
// the one this thread waits for may be among them.
template <typename Ready>
bool spinUntil(Ready&& ready) {
  if (ready()) return true;
  const auto until = std::chrono::steady_clock::now() + kSpinFor;
  do {
    std::this_thread::yield();
    if (ready()) return true;
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

}  // namespace

BackgroundTask::BackgroundTask() : thread_([this] { run(); }) {}

BackgroundTask::~BackgroundTask() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    signalled_.store(true, std::memory_order_release);
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundTask::waitForJob(std::unique_lock<std::mutex>& lock) {
  if (inHand_) {
    lock.unlock();
    spinUntil([this] { return !busy_.load(std::memory_order_acquire); });
    lock.lock();
  }
  changed_.wait(lock, [this] { return !inHand_; });
  if (failure_) std::rethrow_exception(failure_);
}

void BackgroundTask::start(std::function<void()> job) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    waitForJob(lock);
    job_ = std::move(job);
    inHand_ = true;
    busy_.store(true, std::memory_order_relaxed);
    signalled_.store(true, std::memory_order_release);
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
    if (!inHand_ && !stopping_) {
      lock.unlock();
      spinUntil([this] { return signalled_.load(std::memory_order_acquire); });
      lock.lock();
    }
    changed_.wait(lock, [this] { return inHand_ || stopping_; });
    if (!inHand_) return;
    signalled_.store(false, std::memory_order_relaxed);
    std::function<void()> job = std::move(job_);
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
    busy_.store(false, std::memory_order_release);
    changed_.notify_all();
  }
}

}  // namespace mervo
