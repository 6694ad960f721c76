#pragma once
// The history's share of a pass on a thread of its own: the scan hands each
// record's few facts over in blocks, and the stage reads the past states,
// then offers the users to the history in slot order while the scan goes
// on. A failure there comes back to the scan's thread as it was thrown, at
// the next block handed over or at finish().

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/figures.h"
#include "config/setup_config.h"
#include "files/file_system.h"
#include "history/history_run.h"
#include "userfile/user_record.h"

namespace mervo {

class HistoryStage {
 public:
  // Whether a pass may hand the history to a stage: the machine has a core
  // for it, and `scanned`, the file the pass reads, may be read from
  // threads (a test's file system that keeps to one thread says not).
  static bool fits(const InputFile& scanned);

  // Begins the pass of `recordTotal` records on the stage's thread.
  // `history` is the stage's alone until finish() returns or the stage
  // goes; the rule is copied.
  HistoryStage(HistoryRun& history, std::int64_t recordTotal, const InclusionRule& rule);
  // Stops the stage after the block in hand: what was not offered is not.
  ~HistoryStage();
  HistoryStage(const HistoryStage&) = delete;
  HistoryStage& operator=(const HistoryStage&) = delete;

  // Takes record `slot`'s facts; slots come in increasing order. Throws
  // the stage's failure, if any.
  void offer(std::int64_t slot, const UserRecord& record);
  // Waits until every record is offered and throws the stage's failure.
  void finish();

 private:
  struct Facts {
    std::int64_t slot;
    std::uint32_t nameAt;  // in the block's names
    std::uint32_t nameLength;
    std::int32_t accessLevel;
    Figures figures;
  };
  struct Block {
    std::vector<Facts> facts;
    std::string names;
  };

  void handOver();
  void rethrowFailure();
  void run(std::int64_t recordTotal);
  void offerBlock(const Block& block);

  HistoryRun& history_;
  const InclusionRule rule_;
  std::unique_ptr<Block> filling_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<Block>> full_;
  std::vector<std::unique_ptr<Block>> spare_;
  std::size_t blocks_ = 1;  // made so far, the one filling among them
  bool finishing_ = false;
  bool stopping_ = false;
  bool done_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // last, so that it starts with everything above in place
};

}  // namespace mervo
