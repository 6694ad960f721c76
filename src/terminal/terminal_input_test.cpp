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

constexpr int kEscapeWait = 40;
const std::string kAlt = "\0\xff"s;

TEST(EscapeKey, LoneEscWaitsTheEscapeDelayOnly) {
  ScriptedSource source("");
  EXPECT_EQ(escapeKey(source, kEscapeWait), "\x1b");
  EXPECT_EQ(source.waits, std::vector<int>{kEscapeWait});
  ScriptedSource resized("");
  resized.add({RawKey::Code, 0632});  // a size change right after the Esc
  EXPECT_EQ(escapeKey(resized, kEscapeWait), "\x1b");
  EXPECT_EQ(resized.following(), (RawKey{RawKey::Code, 0632}));
}

// Alt+key: Esc and the key at once (or Esc, Esc and a key's sequence).
// Never an Esc, which would leave an editor or erase an entry.
TEST(EscapeKey, EscWithAKeyIsTheAltKey) {
  const struct {
    std::string arrived;
    std::size_t left;
  } cases[] = {
      {"s", 0},       // Alt+S
      {"S", 0},       // Alt+Shift+S
      {"x", 0},       // Alt+X
      {"\r", 0},      // Alt+Enter
      {"\x7f", 0},    // Alt+Backspace
      {"\x03", 0},    // Alt+Ctrl+C
      {"1q", 1},      // Alt+1; q stays a key
      {"[", 0},       // Alt+[ alone
      {"O", 0},       // Alt+Shift+O alone
      {"\x1b", 0},    // Alt+Esc
      {"\x1b[A", 0},  // rxvt Alt+Up: the sequence goes with it
      {"\x1b[1;5Dz", 1},
      {"\x1bs", 1},         // Alt+Esc; s stays a key
      {"[1;3D", 0},         // xterm Alt+Left
      {"\x1b\x1b\x1b", 2},  // Alt+Esc; the next Esc starts a key of its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arrived);
    ScriptedSource source(c.arrived);
    EXPECT_EQ(escapeKey(source, kEscapeWait), kAlt);
    EXPECT_EQ(source.left(), c.left);
  }
  ScriptedSource accented("");
  accented.add({RawKey::Character, 0xE9});  // Alt+é
  EXPECT_EQ(escapeKey(accented, kEscapeWait), kAlt);
  EXPECT_EQ(accented.left(), 0u);
}

TEST(EscapeKey, SequencesAreReadWhole) {
  const struct {
    std::string arrived;
    std::string key;
    std::size_t left;
  } cases[] = {
      {"[A", "\0\x48"s, 0},      // Up
      {"OA", "\0\x48"s, 0},      // Up in the keypad's application mode
      {"[1;5Dx", "\0\x73"s, 1},  // Ctrl+Left; x stays a key
      {"Od", "\0\x73"s, 0},      // rxvt Ctrl+Left
      {"[[A", "\0\x3b"s, 0},     // Linux console F1
      {"[21~", "\0\x44"s, 0},    // F10
      {"[15;2~", "", 0},         // Shift+F5: dropped whole
      {"[1;5", "", 0},           // cut short: dropped, no junk
      {"[<0;3;4Mz", "", 1},      // a mouse report (SGR form)
      {"[<0;3;4mz", "", 1},      // its release
      {"[M !!q", "", 1},         // the older form: three bytes
      {"[M\xff\xfe!q", "", 1},   // far right, beyond ASCII
      {"[?1;2c", "", 0},         // a report of the terminal's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arrived);
    ScriptedSource source(c.arrived);
    EXPECT_EQ(escapeKey(source, kEscapeWait), c.key);
    EXPECT_EQ(source.left(), c.left);
  }
}

TEST(EscapeKey, ARestThatIsNoSequenceIsKeptForLater) {
  ScriptedSource source("[1");
  source.add({RawKey::Character, 0xE9});  // a typed letter beyond ASCII
  EXPECT_EQ(escapeKey(source, kEscapeWait), "");
  EXPECT_EQ(source.following(), (RawKey{RawKey::Character, 0xE9}));
  ScriptedSource slow("[1");
  escapeKey(slow, kEscapeWait);
  EXPECT_EQ(slow.waits, (std::vector<int>{kEscapeWait, kSequenceMilliseconds, kSequenceMilliseconds}));
}

}  // namespace
}  // namespace mervo
