#pragma once
// What the backend does with the reads that follow an Esc: pure logic over
// a source of reads, so that it is tested with scripted input; the
// backend's source is curses.

#include <string>

namespace mervo {

// One read: a character, a curses key number, or nothing within the wait.
struct RawKey {
  enum Kind { None, Character, Code } kind = None;
  int value = 0;
  bool operator==(const RawKey&) const = default;
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next read, waiting at most `milliseconds`.
  virtual RawKey next(int milliseconds) = 0;
  // Makes `key` the next read again.
  virtual void pushBack(RawKey key) = 0;
};

// How long the rest of an escape sequence may take once it has begun.
inline constexpr int kSequenceMilliseconds = 25;

// After an Esc: a lone Esc ("\x1b") when nothing follows within
// `escapeMilliseconds`; else the key of the escape sequence that follows
// (empty when it is of no use, and then dropped whole, so that it never
// turns into an Esc and junk), or the Alt key where the Esc came with a key
// of its own (Alt+S sends Esc and s). A read that is no character (a size
// change) is left to be read again.
std::string escapeKey(KeySource& source, int escapeMilliseconds);

}  // namespace mervo
