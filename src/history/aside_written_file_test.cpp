#include "history/aside_written_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/run_error.h"

namespace mervo {
namespace {

// What became of a file, for the test to look at once the file is gone.
struct FileLog {
  std::string bytes;
  int pieces = 0;
  bool flushed = false;
  bool prepared = false;
  bool placed = false;
  bool committed = false;
  bool takenBack = false;
  bool released = false;
  bool discarded = false;  // gone without being committed or placed
};

// A file of its own, written from any thread, that can fail its nth write
// or its preparation.
class LoggedFile final : public OutputFile {
 public:
  LoggedFile(FileLog& log, int failingWrite = 0, bool failingPrepare = false)
      : log_(log), failingWrite_(failingWrite), failingPrepare_(failingPrepare) {}
  ~LoggedFile() override { log_.discarded = !log_.committed && !log_.placed; }
  void write(std::string_view bytes) override {
    if (log_.prepared) throw std::logic_error("written after its preparation");
    if (++log_.pieces == failingWrite_) throw RunError(kDiskFull, "no room");
    log_.bytes.append(bytes);
  }
  bool writesFromAnyThread() const override { return true; }
  void flushContents() override {
    if (log_.flushed) throw std::logic_error("flushed twice");
    if (failingPrepare_) throw RunError(kDiskFull, "no room for the flush");
    log_.flushed = true;
  }
  void prepare() override {
    if (failingPrepare_) throw RunError(kDiskFull, "no room for the flush");
    log_.prepared = true;
  }
  void commit() override {
    prepare();
    log_.committed = true;
  }
  void putInPlace() override {
    prepare();
    log_.placed = true;
  }
  void takeBack() noexcept override { log_.takenBack = true; }
  void release() noexcept override { log_.released = true; }
  std::string placedDirectory() const override { return "/bbs/mervo"; }

 private:
  FileLog& log_;
  int failingWrite_;
  bool failingPrepare_;
};

// Bytes in `count` pieces of "<i>;".
std::function<void(const AsideWrittenFile::PieceWriter&)> pieces(int count) {
  return [count](const AsideWrittenFile::PieceWriter& write) {
    for (int i = 0; i < count; ++i) write(std::to_string(i) + ";");
  };
}
std::string piecesText(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(i) + ";";
  return text;
}

int numberOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const RunError& error) {
    return error.number();
  }
  return 0;
}

TEST(AsideWrittenFileTest, IsCompleteWhenPreparedAndGoesInPlaceAsTheFileWould) {
  FileLog log;
  {
    AsideWrittenFile file(std::make_unique<LoggedFile>(log), pieces(5000));
    file.prepare();
    EXPECT_EQ(log.bytes, piecesText(5000));
    EXPECT_TRUE(log.prepared);
    EXPECT_EQ(file.placedDirectory(), "/bbs/mervo");
    file.putInPlace();
    file.release();
  }
  EXPECT_TRUE(log.placed);
  EXPECT_TRUE(log.released);
  EXPECT_FALSE(log.discarded);

  // Flushed with a group's other files, on their threads, then prepared
  // in the group's order.
  FileLog aside, beside;
  {
    AsideWrittenFile file(std::make_unique<LoggedFile>(aside), pieces(5000));
    LoggedFile other(beside);
    other.write("other");
    prepareTogether(std::vector<OutputFile*>{&other, &file});
    EXPECT_TRUE(aside.flushed);
    EXPECT_TRUE(aside.prepared);
    EXPECT_EQ(aside.bytes, piecesText(5000));
    EXPECT_TRUE(beside.flushed);
  }

  FileLog committed;
  {
    AsideWrittenFile file(std::make_unique<LoggedFile>(committed), pieces(3));
    file.commit();
  }
  EXPECT_EQ(committed.bytes, "0;1;2;");
  EXPECT_TRUE(committed.committed);
  EXPECT_FALSE(committed.discarded);
}

// A failure of the writing comes out where the caller waits for the file,
// and again at every later step; the file is never prepared and goes as
// an unfinished file goes. So does a failing preparation.
TEST(AsideWrittenFileTest, AFailureComesBackAtEveryStepAndLeavesNoFile) {
  struct Case {
    const char* what;
    int failingWrite;
    bool failingPrepare;
  };
  for (const Case& c :
       {Case{"first write", 1, false}, Case{"a later write", 40, false}, Case{"prepare", 0, true}}) {
    SCOPED_TRACE(c.what);
    FileLog log;
    {
      AsideWrittenFile file(std::make_unique<LoggedFile>(log, c.failingWrite, c.failingPrepare), pieces(100));
      EXPECT_EQ(numberOf([&] { file.flushContents(); }), kDiskFull);
      EXPECT_EQ(numberOf([&] { file.prepare(); }), kDiskFull);
      EXPECT_EQ(numberOf([&] { file.putInPlace(); }), kDiskFull);
      EXPECT_EQ(numberOf([&] { file.commit(); }), kDiskFull);
    }
    EXPECT_FALSE(log.prepared);
    EXPECT_TRUE(log.discarded);
  }
}

// A file given up before it is prepared (another list failed, a signal)
// writes no piece laid out after that, is not prepared, and goes.
TEST(AsideWrittenFileTest, AFileGivenUpStopsWritingAndGoes) {
  FileLog log;
  std::atomic<bool> begun = false;
  std::atomic<bool> givenUp = false;
  {
    AsideWrittenFile file(std::make_unique<LoggedFile>(log), [&](const AsideWrittenFile::PieceWriter& write) {
      write("first;");
      begun = true;
      while (!givenUp) std::this_thread::yield();
      for (int i = 0; i < 1000; ++i) write("late;");
    });
    while (!begun) std::this_thread::yield();
    EXPECT_THROW(file.write("x"), std::logic_error);  // its bytes are its own
    file.giveUp();
    givenUp = true;
    EXPECT_EQ(numberOf([&] { file.prepare(); }), kIllegalCall);
    EXPECT_EQ(log.bytes, "first;");  // handed on before
  }
  EXPECT_FALSE(log.prepared);
  EXPECT_TRUE(log.discarded);

  // Given up unasked, at its end, it goes the same way.
  FileLog dropped;
  { AsideWrittenFile file(std::make_unique<LoggedFile>(dropped), pieces(20000)); }
  EXPECT_FALSE(dropped.prepared);
  EXPECT_TRUE(dropped.discarded);
}

}  // namespace
}  // namespace mervo
