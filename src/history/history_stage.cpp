#include "history/history_stage.h"

#include <string_view>
#include <utility>

namespace mervo {

namespace {

// Users per block: a block comes every millisecond or so, and one wake of
// the stage per block costs next to nothing.
constexpr std::size_t kBlockUsers = 4096;
// Blocks made at most, about 2 MB in all whatever the board's size. The
// stage begins with the past states' read while the scan goes on; the
// blocks hold what the scan finds meanwhile, and beyond them the scan
// waits. More blocks measured no faster, at a million users not at all:
// there the stage, not the scan, sets the pace once the read is done.
constexpr std::size_t kMostBlocks = 8;

}  // namespace

bool HistoryStage::fits(const InputFile& scanned) {
  return scanned.readsFromAnyThread() && std::thread::hardware_concurrency() >= 2;
}

HistoryStage::HistoryStage(HistoryRun& history, std::int64_t recordTotal, const InclusionRule& rule)
    : history_(history),
      rule_(rule),
      filling_(std::make_unique<Block>()),
      thread_([this, recordTotal] { run(recordTotal); }) {
  filling_->facts.reserve(kBlockUsers);
}

HistoryStage::~HistoryStage() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void HistoryStage::offer(std::int64_t slot, const UserRecord& record) {
  Block& block = *filling_;
  const std::string_view name = record.name();
  block.facts.push_back({slot, static_cast<std::uint32_t>(block.names.size()),
                         static_cast<std::uint32_t>(name.size()), record.accessLevel(), record.figures()});
  block.names.append(name);
  if (block.facts.size() == kBlockUsers) handOver();
}

void HistoryStage::handOver() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return failure_ || !spare_.empty() || blocks_ < kMostBlocks; });
  rethrowFailure();
  full_.push_back(std::move(filling_));
  if (!spare_.empty()) {
    filling_ = std::move(spare_.back());
    spare_.pop_back();
  } else {
    filling_ = std::make_unique<Block>();
    filling_->facts.reserve(kBlockUsers);
    ++blocks_;
  }
  lock.unlock();
  changed_.notify_all();
}

void HistoryStage::finish() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    rethrowFailure();
    if (!filling_->facts.empty()) full_.push_back(std::move(filling_));
    finishing_ = true;
  }
  changed_.notify_all();
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return done_; });
  rethrowFailure();
}

void HistoryStage::rethrowFailure() {
  if (failure_) std::rethrow_exception(failure_);
}

void HistoryStage::run(std::int64_t recordTotal) {
  std::exception_ptr failure;
  try {
    history_.beginPass(recordTotal);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return stopping_ || finishing_ || !full_.empty(); });
      if (stopping_ || full_.empty()) break;
      std::unique_ptr<Block> block = std::move(full_.front());
      full_.pop_front();
      lock.unlock();
      offerBlock(*block);
      block->facts.clear();
      block->names.clear();
      lock.lock();
      spare_.push_back(std::move(block));
      changed_.notify_all();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    failure_ = failure;
    done_ = true;
  }
  changed_.notify_all();
}

void HistoryStage::offerBlock(const Block& block) {
  const std::string_view names = block.names;
  for (const Facts& facts : block.facts) {
    history_.offer(facts.slot, names.substr(facts.nameAt, facts.nameLength), facts.accessLevel, facts.figures,
                   rule_);
  }
}

}  // namespace mervo
