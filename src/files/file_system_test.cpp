/*
 * Checks the order in which commitTogether drives a group of outputs, without touching a disk.
 * Fake outputs append each step to one log, and each test compares the whole log with the expected
 * sequence, so an extra, missing or misplaced step fails it. One test follows a group that
 * succeeds, the other a group whose last rename fails.
 */
#include "files/file_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/run_error.h"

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

}  // namespace
}  // namespace mervo
