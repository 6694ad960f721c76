#include "files/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/run_error.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

// Notes every step of a group commit in one shared log.
class LoggedOutput : public OutputFile {
 public:
  // The log is held by reference, so the vector must outlive the outputs; the tests declare it
  // first for that reason.
  LoggedOutput(std::vector<std::string>& log, std::string name, std::string directory, bool fails = false)
      : log_(log), name_(std::move(name)), directory_(std::move(directory)), fails_(fails) {}
  void write(std::string_view) override {}
  void prepare() override {}
  void commit() override {}
  void putInPlace() override {
    // Throws before logging, so a failed rename leaves no "place" line of its own.
    if (fails_) throw RunError(kDiskFull, name_);
    log_.push_back("place " + name_);
  }
  void takeBack() noexcept override { log_.push_back("back " + name_); }
  void release() noexcept override { log_.push_back("release " + name_); }
  std::string placedDirectory() const override { return directory_; }
  void syncPlacement() noexcept override { log_.push_back("sync " + directory_ + " by " + name_); }

 private:
  std::vector<std::string>& log_;
  std::string name_, directory_;
  bool fails_;
};

TEST(CommitTogether, FlushesEachDirectoryOnceAfterEveryRenameAndBeforeTheOldFilesGo) {
  std::vector<std::string> log;
  std::vector<std::unique_ptr<OutputFile>> files;
  files.push_back(std::make_unique<LoggedOutput>(log, "users.lst", "/bbs/mervo"));
  files.push_back(std::make_unique<LoggedOutput>(log, "week", "/bbs/mervo/week"));
  files.push_back(std::make_unique<LoggedOutput>(log, "topcall.lst", "/bbs/mervo"));
  // An output without a placed directory has nothing to flush: it is placed and released, but no
  // sync line may name it.
  files.push_back(std::make_unique<LoggedOutput>(log, "device", ""));
  files.push_back(std::make_unique<LoggedOutput>(log, "month", "/bbs/mervo/week"));
  commitTogether(files);
  // Five outputs share two directories, so two syncs are expected, each made by the first output
  // placed there.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "place users.lst", "place week", "place topcall.lst", "place device", "place month",
                     "sync /bbs/mervo by users.lst", "sync /bbs/mervo/week by week", "release users.lst",
                     "release week", "release topcall.lst", "release device", "release month"}));
}

TEST(CommitTogether, AFailedRenameTakesTheOthersBackWithoutAFlush) {
  std::vector<std::string> log;
  std::vector<std::unique_ptr<OutputFile>> files;
  files.push_back(std::make_unique<LoggedOutput>(log, "a", "/d"));
  files.push_back(std::make_unique<LoggedOutput>(log, "b", "/d"));
  files.push_back(std::make_unique<LoggedOutput>(log, "c", "/d", true));
  EXPECT_THROW(commitTogether(files), RunError);
  // The two files already placed go back in reverse order; the failed one is neither taken back
  // nor released.
  EXPECT_EQ(log, (std::vector<std::string>{"place a", "place b", "back b", "back a"}));
}

// Notes the flushes (and the threads they came from) and the prepares of a
// group prepared together; `flushFails` and `prepareFails` make that step
// fail with the file's own error number.
class FlushedOutput : public OutputFile {
 public:
  struct Log {
    std::mutex lock;
    std::vector<std::string> prepared;
    std::vector<std::string> flushed;
    std::vector<std::thread::id> flushThreads;
    std::atomic<int> flushing = 0;
    std::atomic<int> mostAtOnce = 0;
  };
  FlushedOutput(Log& log, std::string name, bool anyThread, int number = 0, bool flushFails = false)
      : log_(log), name_(std::move(name)), anyThread_(anyThread), number_(number), flushFails_(flushFails) {}
  void write(std::string_view) override {}
  bool writesFromAnyThread() const override { return anyThread_; }
  void flushContents() override {
    const int now = ++log_.flushing;
    for (int most = log_.mostAtOnce; now > most && !log_.mostAtOnce.compare_exchange_weak(most, now);) {
    }
    // As a disk's flush, long enough for others to start theirs: the first
    // waits for a second one (a busy machine may be slow to start the
    // threads), then each takes a while.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (log_.mostAtOnce < 2 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    --log_.flushing;
    std::lock_guard<std::mutex> hold(log_.lock);
    log_.flushed.push_back(name_);
    log_.flushThreads.push_back(std::this_thread::get_id());
    if (flushFails_) throw RunError(number_, name_);
  }
  void prepare() override {
    std::lock_guard<std::mutex> hold(log_.lock);
    log_.prepared.push_back(name_);
    if (number_ != 0 && !flushFails_) throw RunError(number_, name_);
  }
  void commit() override {}
  void putInPlace() override {}
  void takeBack() noexcept override {}
  void release() noexcept override {}

 private:
  Log& log_;
  std::string name_;
  bool anyThread_;
  int number_;
  bool flushFails_;
};

std::vector<OutputFile*> pointers(const std::vector<std::unique_ptr<OutputFile>>& files) {
  std::vector<OutputFile*> group;
  for (const auto& file : files) group.push_back(file.get());
  return group;
}

TEST(PrepareTogether, FlushesSeveralAtOnceThenPreparesEachInOrderOnTheCallingThread) {
  FlushedOutput::Log log;
  std::vector<std::unique_ptr<OutputFile>> files;
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) {
    names.push_back("list" + std::to_string(i));
    files.push_back(std::make_unique<FlushedOutput>(log, names.back(), true));
  }
  prepareTogether(pointers(files));
  EXPECT_EQ(log.prepared, names);
  std::vector<std::string> flushed = log.flushed;
  std::sort(flushed.begin(), flushed.end());
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(flushed, sorted);  // each once
  EXPECT_GT(log.mostAtOnce, 1);
  EXPECT_LE(log.mostAtOnce, 8);
  EXPECT_GT(std::count_if(log.flushThreads.begin(), log.flushThreads.end(),
                          [](std::thread::id id) { return id != std::this_thread::get_id(); }),
            0);
}

// A file that must stay on the calling thread (none of the test file
// systems' may leave it) has the whole group prepared as before: in order,
// one by one, the first failure ending it.
TEST(PrepareTogether, AGroupWithAFileOfOneThreadIsPreparedOneByOne) {
  FlushedOutput::Log log;
  std::vector<std::unique_ptr<OutputFile>> files;
  files.push_back(std::make_unique<FlushedOutput>(log, "a", true));
  files.push_back(std::make_unique<FlushedOutput>(log, "b", false, kDiskFull));
  files.push_back(std::make_unique<FlushedOutput>(log, "c", true));
  EXPECT_EQ(errorOf([&] { prepareTogether(pointers(files)); }), kDiskFull);
  EXPECT_TRUE(log.flushed.empty());
  EXPECT_EQ(log.prepared, (std::vector<std::string>{"a", "b"}));
}

// Whatever thread a flush failed on, the group fails as one prepared in
// order would: with the first failing file's error, and no file after it
// prepared.
TEST(PrepareTogether, TheFirstFailureInTheGroupsOrderIsThrown) {
  struct Case {
    const char* label;
    int flushFailsAt;    // -1: none
    int prepareFailsAt;  // -1: none
    int expected;
    std::vector<std::string> prepared;
  };
  const Case cases[] = {
      {"a flush fails", 3, -1, kDiskFull, {"f0", "f1", "f2"}},
      {"a flush after a failing prepare", 4, 1, kDeviceIoError, {"f0", "f1"}},
      {"a prepare after a failing flush", 1, 4, kDiskFull, {"f0"}},
      {"the first flush", 0, -1, kDiskFull, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FlushedOutput::Log log;
    std::vector<std::unique_ptr<OutputFile>> files;
    for (int i = 0; i < 6; ++i) {
      const bool flushFails = i == c.flushFailsAt;
      const int number = flushFails ? kDiskFull : (i == c.prepareFailsAt ? kDeviceIoError : 0);
      files.push_back(
          std::make_unique<FlushedOutput>(log, "f" + std::to_string(i), true, number, flushFails));
    }
    EXPECT_EQ(errorOf([&] { prepareTogether(pointers(files)); }), c.expected);
    EXPECT_EQ(log.flushed.size(), 6u);
    EXPECT_EQ(log.prepared, c.prepared);
  }
}

}  // namespace
}  // namespace mervo
