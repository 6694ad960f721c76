#include "terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <deque>

namespace mervo {
namespace {

using namespace std::string_literals;

// Reads given in advance: what has arrived at once, then nothing.
class ScriptedSource : public KeySource {
 public:
  explicit ScriptedSource(std::string arrived) {
    for (unsigned char c : arrived) reads_.push_back({RawKey::Character, c});
  }
  void add(RawKey key) { reads_.push_back(key); }
  RawKey next(int milliseconds) override {
    waits.push_back(milliseconds);
    if (reads_.empty()) return {};
    RawKey key = reads_.front();
    reads_.pop_front();
    return key;
  }
  void pushBack(RawKey key) override { reads_.push_front(key); }
  RawKey following() { return reads_.empty() ? RawKey{} : reads_.front(); }
  std::size_t left() const { return reads_.size(); }
  std::vector<int> waits;

 private:
  std::deque<RawKey> reads_;
};

TEST(EscapeKey, LoneEscActsWithoutWaitingAgain) {
  ScriptedSource source("");
  EXPECT_EQ(escapeKey(source), "\x1b");
  EXPECT_EQ(source.waits, std::vector<int>{0});
}

TEST(EscapeKey, WhatFollowsALoneEscIsAKeyOfItsOwn) {
  const struct {
    std::string arrived;
    RawKey following;
  } cases[] = {
      {"a", {RawKey::Character, 'a'}},    // Alt+a: Esc, then a
      {"\r", {RawKey::Character, '\r'}},  // Esc and Enter typed together
      {"\x1b", {RawKey::Character, 27}},  // Esc twice
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arrived);
    ScriptedSource source(c.arrived);
    EXPECT_EQ(escapeKey(source), "\x1b");
    EXPECT_EQ(source.following(), c.following);
    EXPECT_EQ(source.left(), 1u);
  }
  ScriptedSource source("");
  source.add({RawKey::Code, 0403});  // a key curses knew, right after the Esc
  EXPECT_EQ(escapeKey(source), "\x1b");
  EXPECT_EQ(source.following(), (RawKey{RawKey::Code, 0403}));
}

TEST(EscapeKey, UnknownSequencesAreReadWhole) {
  const struct {
    std::string arrived;
    std::string key;
    std::size_t left;
  } cases[] = {
      {"[1;5Dx", "\0\x73"s, 1},  // Ctrl+Left; x stays a key
      {"Od", "\0\x73"s, 0},      // rxvt Ctrl+Left
      {"[15;2~", "", 0},         // Shift+F5: dropped whole
      {"[1;5", "", 0},           // cut short: dropped, no junk
      {"[<0;3;4Mz", "", 1},      // a mouse report curses did not know
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arrived);
    ScriptedSource source(c.arrived);
    EXPECT_EQ(escapeKey(source), c.key);
    EXPECT_EQ(source.left(), c.left);
  }
}

TEST(EscapeKey, ARestThatIsNoSequenceIsKeptForLater) {
  ScriptedSource source("[");
  source.add({RawKey::Character, 0xE9});  // a typed letter beyond ASCII
  EXPECT_EQ(escapeKey(source), "");
  EXPECT_EQ(source.following(), (RawKey{RawKey::Character, 0xE9}));
  ScriptedSource slow("[1");
  escapeKey(slow);
  EXPECT_EQ(slow.waits, (std::vector<int>{0, kSequenceMilliseconds, kSequenceMilliseconds}));
}

TEST(SkipMouseReport, TheRestOfAReportGoes) {
  const struct {
    std::string arrived;
    std::size_t left;
  } cases[] = {
      {"0;12;5Mq", 1},  // SGR form, press
      {"0;12;5mq", 1},  // SGR form, release
      {" !!q", 1},      // older form: three bytes
      {"0;1", 0},       // cut short
      {"0;1;1xq", 2},   // malformed: x is kept as a key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arrived);
    ScriptedSource source(c.arrived);
    skipMouseReport(source);
    EXPECT_EQ(source.left(), c.left);
  }
}

}  // namespace
}  // namespace mervo
