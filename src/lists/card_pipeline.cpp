#include "lists/card_pipeline.h"

#include <algorithm>

#include "lists/card_layout.h"

namespace mervo {

using card_layout::ensureRoom;
using card_layout::kCardLines;
using card_layout::kCardRoom;

namespace {

// A generated card is under 700 bytes; a block of longer ones grows its
// room once.
constexpr std::size_t kTypicalCard = 704;

}  // namespace

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): sizes the tests vary one by one; the program passes
// only the first.
CardPipeline::CardPipeline(OutputFile& file, ErrorLocation& where, std::size_t pieceSize, std::size_t workers,
                           std::size_t blockRecords)
    : file_(file),
      where_(where),
      pieceSize_(pieceSize),
      blockRecords_(std::max<std::size_t>(blockRecords, 1)) {
  workers = std::max<std::size_t>(workers, 1);
  // Each worker makes a block while the writer writes the one made before
  // and the scan fills the next: one slot more than workers.
  for (std::size_t i = 0; i <= workers; ++i) {
    auto slot = std::make_unique<Slot>();
    slot->input.records.resize(blockRecords_);
    slot->input.numbers.resize(blockRecords_);
    slot->input.locations.resize(blockRecords_);
    slot->output.bytes.resize(blockRecords_ * kTypicalCard + kCardRoom);
    slot->output.lineEnds.reserve(blockRecords_ * kCardLines);
    slots_.push_back(std::move(slot));
  }
  for (std::size_t i = 0; i < workers; ++i) workers_.push_back(std::make_unique<BackgroundTask>());
  writer_ = std::make_unique<BackgroundTask>();
}

CardPipeline::~CardPipeline() = default;

UserRecord& CardPipeline::nextRecord() {
  Input& input = slot(filling_).input;
  return input.records[input.cards];
}

void CardPipeline::addCard(std::int64_t recordNumber, const UserRecord& record, int location) {
  // Lines added before this card stay before it.
  if (!slot(filling_).input.text.empty()) submit();
  Input& input = slot(filling_).input;
  UserRecord& place = input.records[input.cards];
  if (&record != &place) place = record;
  input.numbers[input.cards] = recordNumber;
  input.locations[input.cards] = location;
  if (++input.cards == blockRecords_) submit();
}

void CardPipeline::addLine(std::string_view bytes, int location) {
  Input& input = slot(filling_).input;
  input.text.insert(input.text.end(), bytes.begin(), bytes.end());
  input.textEnds.push_back(static_cast<std::uint32_t>(input.text.size()));
  input.textLocations.push_back(location);
  if (input.text.size() >= blockRecords_ * kTypicalCard) submit();
}

void CardPipeline::finish(int location) {
  submit();
  const std::size_t made = filling_;
  const std::size_t workers = workers_.size();
  for (std::size_t block = made > workers ? made - workers : 0; block < made; ++block) {
    workers_[block % workers]->wait();
    handToWriter(block);
  }
  writer_->wait();
  // The bytes after the last piece's end are a piece of their own.
  if (written_ > pieceStart_) endPiece(location);
  throwEndedFailure();
}

void CardPipeline::submit() {
  const std::size_t block = filling_;
  const std::size_t workers = workers_.size();
  BackgroundTask& worker = *workers_[block % workers];
  // The worker's last block is made; the writer takes it, once it has
  // written the block before, whose slot this block's cards then fill.
  worker.wait();
  if (block >= workers) handToWriter(block - workers);
  Slot& filled = slot(block);
  worker.start([&filled] { makeCards(filled.input, filled.output); });
  ++filling_;
  // The next slot's records were made into cards before the worker's wait.
  Input& next = slot(filling_).input;
  next.cards = 0;
  next.text.clear();
  next.textEnds.clear();
  next.textLocations.clear();
}

void CardPipeline::handToWriter(std::size_t block) {
  writer_->wait();
  throwEndedFailure();
  const Output& output = slot(block).output;
  writer_->start([this, &output] { writeBlock(output); });
}

void CardPipeline::makeCards(const Input& input, Output& output) {
  output.used = 0;
  output.lineEnds.clear();
  for (std::size_t card = 0; card < input.cards; ++card) {
    ensureRoom(output.bytes, output.used, kCardRoom);
    char* base = output.bytes.data();
    card_layout::layCard(
        base + output.used, input.numbers[card], input.records[card],
        [&output, base](char* end) {
          output.lineEnds.push_back(static_cast<std::uint32_t>(end - base));
          return end;
        },
        [] {});
    output.used = output.lineEnds.back();
  }
  ensureRoom(output.bytes, output.used, input.text.size());
  std::copy(input.text.begin(), input.text.end(),
            output.bytes.begin() + static_cast<std::ptrdiff_t>(output.used));
  for (std::uint32_t end : input.textEnds)
    output.lineEnds.push_back(static_cast<std::uint32_t>(output.used + end));
  output.used += input.text.size();
  output.cards = input.cards;
  output.cardLocations.assign(input.locations.begin(),
                              input.locations.begin() + static_cast<std::ptrdiff_t>(input.cards));
  output.textLocations = input.textLocations;
}

int CardPipeline::lineLocation(const Output& output, std::size_t line) {
  const std::size_t cardLines = output.cards * kCardLines;
  if (line >= cardLines) return output.textLocations[line - cardLines];
  if (line % kCardLines < card_layout::kLinesBeforeAddress3) return output.cardLocations[line / kCardLines];
  return kLocationOutput;
}

void CardPipeline::writeBlock(const Output& output) {
  std::size_t from = 0;
  auto line = output.lineEnds.begin();
  for (;;) {
    // A piece ends at the first line end with pieceSize_ bytes waiting.
    const std::uint64_t due = pieceStart_ + pieceSize_;
    const std::uint64_t target = due > written_ ? due - written_ : 0;
    line = std::lower_bound(line, output.lineEnds.end(), target,
                            [](std::uint32_t end, std::uint64_t value) { return end < value; });
    if (line == output.lineEnds.end()) break;
    writePart(output, from, *line);
    from = *line;
    endPiece(lineLocation(output, static_cast<std::size_t>(line - output.lineEnds.begin())));
    pieceStart_ = written_ + from;
    ++line;
  }
  writePart(output, from, output.used);
  written_ += output.used;
}

void CardPipeline::writePart(const Output& output, std::size_t from, std::size_t to) {
  if (failure_ || from == to) return;
  try {
    file_.write(std::string_view(output.bytes.data() + from, to - from));
  } catch (...) {
    failure_ = std::current_exception();
  }
}

void CardPipeline::endPiece(int location) {
  if (failure_ && !failureLocation_) failureLocation_ = location;
}

void CardPipeline::throwEndedFailure() {
  if (!failure_ || !failureLocation_) return;
  where_.set(*failureLocation_);
  std::rethrow_exception(failure_);
}

}  // namespace mervo
