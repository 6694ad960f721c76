#pragma once
// What the backend does with the reads that follow an Esc or the start of
// a mouse report: pure logic over a source of reads, so that it is tested
// with scripted input; the backend's source is curses.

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

// After an Esc that curses matched with no key: a lone Esc ("\x1b"; what
// came right after it is read again as a key of its own), or a sequence
// curses does not know, as its key or empty when it is of no use; what
// follows at once belongs to it, so it never turns into an Esc and junk.
std::string escapeKey(KeySource& source);

// The program asks for no mouse reports, but a terminal left in a mouse
// mode sends them. After curses matched the start of one, the rest goes
// too: "b;x;y" and M or m in the SGR form, three bytes in the older form.
void skipMouseReport(KeySource& source);

}  // namespace mervo
