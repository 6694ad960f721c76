#pragma once
// One job at a time on a thread of its own: the copying of a large file's
// next piece overlaps the work on the piece before. A job's failure comes
// back to the caller at the next call, which then starts nothing.

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace mervo {

class BackgroundTask {
 public:
  BackgroundTask();
  // Waits for the job in hand; its failure, if any, is dropped.
  ~BackgroundTask();
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

  // Waits until the job in hand is done and throws its failure; else
  // starts `job`. What the job works on must stay as it is until the next
  // call.
  void start(std::function<void()> job);
  // Waits until the job in hand is done and throws its failure.
  void wait();

 private:
  void run();
  void waitForJob(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;
  bool inHand_ = false;
  bool stopping_ = false;
  // Copies of the state for a look without the lock, before sleeping:
  // a job is running, or something is there for the thread to see.
  std::atomic<bool> busy_ = false;
  std::atomic<bool> signalled_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace mervo
