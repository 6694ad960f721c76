#pragma once
// The user list's cards made on worker threads a block of records at a
// time, and written in record order on a thread of their own, so that the
// scan's thread only copies each record once. The file is written in the
// same pieces as a list made line by line on one thread: a piece ends at
// the first line end at which `pieceSize` bytes are waiting, and a failed
// write reports the location of that line, found even when the failure
// comes before the cards that end its piece are made.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/run_error.h"
#include "files/background_task.h"
#include "files/file_system.h"
#include "userfile/user_record.h"

namespace mervo {

class CardPipeline {
 public:
  // Two workers make cards faster than the writer copies them to a file.
  static constexpr std::size_t kWorkers = 2;
  // Small blocks keep the run's memory small (each of the workers + 1
  // slots holds a block's records and its cards, about 1.4 KiB a record);
  // large enough that handing one over costs little beside making its
  // cards.
  static constexpr std::size_t kBlockRecords = 448;

  // A failed write is thrown on the calling thread with `where` set to
  // the location of the line that ends its piece.
  CardPipeline(OutputFile& file, ErrorLocation& where, std::size_t pieceSize, std::size_t workers = kWorkers,
               std::size_t blockRecords = kBlockRecords);
  // Stops the threads; what was not written is dropped.
  ~CardPipeline();
  CardPipeline(const CardPipeline&) = delete;
  CardPipeline& operator=(const CardPipeline&) = delete;

  // Where the record of the next card may be read, so that addCard
  // copies nothing.
  UserRecord& nextRecord();
  // Adds the card of `record`, whose lines up to Address2 end under
  // `location`. Throws a failed write whose piece has ended by now.
  void addCard(std::int64_t recordNumber, const UserRecord& record, int location);
  // Adds bytes that end a line under `location`, after the cards so far.
  void addLine(std::string_view bytes, int location);
  // Makes and writes everything added, then throws a failed write; the
  // last piece ends under `location`.
  void finish(int location);

 private:
  // What the scan's thread fills.
  struct Input {
    std::vector<UserRecord> records;
    std::vector<std::int64_t> numbers;
    std::vector<int> locations;  // of each card's first lines
    std::size_t cards = 0;
    std::vector<char> text;  // lines after the cards
    std::vector<std::uint32_t> textEnds;
    std::vector<int> textLocations;
  };
  // What a worker makes of it, for the writer.
  struct Output {
    std::vector<char> bytes;
    std::size_t used = 0;
    std::vector<std::uint32_t> lineEnds;  // offsets just after each line's CR LF
    std::vector<int> cardLocations;
    std::size_t cards = 0;
    std::vector<int> textLocations;
  };
  struct Slot {
    Input input;
    Output output;
  };

  static void makeCards(const Input& input, Output& output);
  static int lineLocation(const Output& output, std::size_t line);
  // Hands the block being filled to its worker, and the block that worker
  // made before to the writer.
  void submit();
  void handToWriter(std::size_t block);
  void writeBlock(const Output& output);
  void writePart(const Output& output, std::size_t from, std::size_t to);
  void endPiece(int location);
  void throwEndedFailure();
  Slot& slot(std::size_t block) { return *slots_[block % slots_.size()]; }

  OutputFile& file_;
  ErrorLocation& where_;
  std::size_t pieceSize_;
  std::size_t blockRecords_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::size_t filling_ = 0;  // the block being filled, counted from 0

  // The writer's own, read by the scan's thread only while it waits.
  std::uint64_t written_ = 0;     // bytes of the stream handed to the writer
  std::uint64_t pieceStart_ = 0;  // where the open piece starts in the stream
  std::exception_ptr failure_;
  std::optional<int> failureLocation_;

  // Last, so that they stop before the slots go.
  std::vector<std::unique_ptr<BackgroundTask>> workers_;
  std::unique_ptr<BackgroundTask> writer_;
};

}  // namespace mervo
