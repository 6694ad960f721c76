#include "files/background_task.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/run_error.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

TEST(BackgroundTask, RunsTheJobsOneAtATimeInOrder) {
  std::vector<int> done;
  BackgroundTask task;
  // The vector needs no lock: each start waits for the job before it, and the final wait comes
  // before the first read.
  for (int i = 0; i < 200; ++i) task.start([&done, i] { done.push_back(i); });
  task.wait();
  ASSERT_EQ(done.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(done[i], i);
}

TEST(BackgroundTask, AFailureComesBackAtTheNextCallAndStartsNothingMore) {
  for (bool thenWait : {false, true}) {
    SCOPED_TRACE(thenWait ? "wait" : "start");
    bool laterJobRan = false;
    BackgroundTask task;
    task.start([] { throw RunError(kDiskFull, "full"); });
    EXPECT_EQ(errorOf([&] {
                if (thenWait) {
                  task.wait();
                } else {
                  task.start([&] { laterJobRan = true; });
                }
              }),
              kDiskFull);
    // It stays failed.
    EXPECT_THROW(task.start([&] { laterJobRan = true; }), RunError);
    EXPECT_THROW(task.wait(), RunError);
    EXPECT_FALSE(laterJobRan);
  }
}

TEST(BackgroundTask, GoingAwayFinishesTheJobInHand) {
  long sum = 0;
  {
    BackgroundTask task;
    task.start([&sum] {
      for (long i = 1; i <= 1000000; ++i) sum += i;
    });
  }
  // The closing brace joined the thread, so the sum is complete: 1000000 * 1000001 / 2 =
  // 500000500000.
  EXPECT_EQ(sum, 500000500000L);
}

}  // namespace
}  // namespace mervo
