#include "lists/card_pipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/user_list_writer.h"
#include "testing/user_record_builder.h"

namespace mervo {
namespace {

using namespace std::string_literals;

// Cards of many lengths; some values hold CR LF, which ends no line of
// the card's own.
UserRecord recordFor(int i) {
  return userRecordOf({.name = "User " + std::string(static_cast<std::size_t>(i % 37), 'n'),
                       .location = i % 4 == 0 ? "Up\r\nDown"s : "Vilnius"s,
                       .address3 = std::string(static_cast<std::size_t>(i % 50), 'a'),
                       .password = "pw",
                       .aka = i % 3 == 0 ? "aka" : "",
                       .figures = {{Figure::calls, i * 7919}, {Figure::cps, -i}},
                       .protocol = static_cast<std::uint8_t>('A' + i % 26),
                       .lines = static_cast<std::int16_t>(i)});
}

constexpr int kCards = 150;
const std::vector<std::string> kTextLines = {"", "Statistics", "Users : 150", ""};

// Accepts `room` bytes and fails the write that goes past them as a full
// disk does.
class FullAfter : public OutputFile {
 public:
  FullAfter(std::string& kept, std::size_t room, bool anyThread)
      : kept_(kept), room_(room), anyThread_(anyThread) {}
  void write(std::string_view bytes) override {
    if (kept_.size() + bytes.size() > room_) {
      kept_.append(bytes.substr(0, room_ - kept_.size()));
      throw RunError(kDiskFull, "disk full");
    }
    kept_.append(bytes);
  }
  bool writesFromAnyThread() const override { return anyThread_; }
  void prepare() override {}
  void commit() override {}
  void putInPlace() override {}
  void takeBack() noexcept override {}
  void release() noexcept override {}

 private:
  std::string& kept_;
  std::size_t room_;
  bool anyThread_;
};

struct Outcome {
  std::string kept;
  bool failed = false;
  int location = 0;
};

// The location a list run leaves before each card: now and then another
// than the scan's, to show that each card keeps its own.
int locationBefore(int card) {
  return card % 2 == 0 ? kLocationSetup : kLocationScan;
}

// The cards and lines made one at a time on this thread.
Outcome atOnce(std::size_t room, std::size_t pieceSize) {
  Outcome outcome;
  ErrorLocation location;
  try {
    UserListWriter writer(std::make_unique<FullAfter>(outcome.kept, room, false), location, pieceSize);
    for (int i = 1; i <= kCards; ++i) {
      location.set(locationBefore(i));
      writer.writeCard(i, recordFor(i));
    }
    location.set(kLocationOutput);
    for (const std::string& line : kTextLines) {
      writer.text().endLine(line);
      writer.endOfLine();
    }
    writer.close();
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), kDiskFull);
    outcome.failed = true;
  }
  outcome.location = location.current();
  return outcome;
}

// The same through the pipeline, as the user list drives it; half of the
// records are read straight into their place.
Outcome inBlocks(std::size_t room, std::size_t pieceSize, std::size_t workers, std::size_t blockRecords) {
  Outcome outcome;
  ErrorLocation location;
  FullAfter file(outcome.kept, room, true);
  try {
    CardPipeline pipeline(file, location, pieceSize, workers, blockRecords);
    for (int i = 1; i <= kCards; ++i) {
      location.set(locationBefore(i));
      const UserRecord record = recordFor(i);
      if (i % 2 == 0) {
        pipeline.nextRecord() = record;
        pipeline.addCard(i, pipeline.nextRecord(), location.current());
      } else {
        pipeline.addCard(i, record, location.current());
      }
      location.set(kLocationOutput);
    }
    for (const std::string& line : kTextLines) pipeline.addLine(line + "\r\n", location.current());
    pipeline.finish(location.current());
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), kDiskFull);
    outcome.failed = true;
  }
  outcome.location = location.current();
  return outcome;
}

struct Shape {
  std::size_t workers;
  std::size_t blockRecords;
  std::size_t pieceSize;
};

const std::vector<Shape> kShapes = {{1, 1, 4096},  {2, 1, 4096},   {3, 2, 5000},   {2, 7, 4096},
                                    {3, 64, 9999}, {2, 448, 4096}, {2, 3, 1 << 20}};

TEST(CardPipeline, WritesTheBytesOfCardsMadeOneAtATime) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(std::to_string(shape.workers) + " workers, blocks of " + std::to_string(shape.blockRecords));
    const Outcome expected = atOnce(SIZE_MAX, shape.pieceSize);
    ASSERT_FALSE(expected.failed);
    const Outcome made = inBlocks(SIZE_MAX, shape.pieceSize, shape.workers, shape.blockRecords);
    EXPECT_FALSE(made.failed);
    EXPECT_EQ(made.kept, expected.kept);
  }
}

TEST(CardPipeline, AFullDiskReportsTheLocationOfTheLineThatEndedItsPiece) {
  const std::size_t total = atOnce(SIZE_MAX, 4096).kept.size();
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(std::to_string(shape.workers) + " workers, blocks of " + std::to_string(shape.blockRecords) +
                 ", pieces of " + std::to_string(shape.pieceSize));
    bool sawScan = false;
    bool sawOutput = false;
    bool sawSetup = false;
    // Every few bytes, and each of the last ones (the last piece, ended by
    // the close).
    for (std::size_t room = 0; room < total; room += room + 40 < total ? 401 : 1) {
      SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
      const Outcome expected = atOnce(room, shape.pieceSize);
      const Outcome made = inBlocks(room, shape.pieceSize, shape.workers, shape.blockRecords);
      ASSERT_TRUE(expected.failed);
      EXPECT_TRUE(made.failed);
      EXPECT_EQ(made.location, expected.location);
      EXPECT_EQ(made.kept, expected.kept);
      sawScan |= expected.location == kLocationScan;
      sawOutput |= expected.location == kLocationOutput;
      sawSetup |= expected.location == kLocationSetup;
    }
    if (shape.pieceSize < total / 4) {
      EXPECT_TRUE(sawScan && sawOutput && sawSetup) << "pieces end under every location";
    }
  }
}

TEST(CardPipeline, StopsWithoutFinishingWhenTheScanFails) {
  std::string kept;
  FullAfter file(kept, SIZE_MAX, true);
  ErrorLocation location;
  {
    CardPipeline pipeline(file, location, 4096, 2, 3);
    for (int i = 1; i <= 40; ++i) pipeline.addCard(i, recordFor(i), kLocationScan);
  }
  // What was handed to the writer is whole pieces' worth of lines; nothing
  // is made or written after the pipeline goes.
  const std::string whole = atOnce(SIZE_MAX, 4096).kept;
  EXPECT_EQ(whole.compare(0, kept.size(), kept), 0);
  EXPECT_LT(kept.size(), whole.size());
}

}  // namespace
}  // namespace mervo
