#include "terminal/terminal_input.h"

#include "terminal/terminal_keys.h"

namespace mervo {

std::string escapeKey(KeySource& source) {
  std::string after;
  for (;;) {
    switch (escapeStep(after)) {
      case EscapeStep::Done:
        return escapeSequenceKey(after);
      case EscapeStep::NotASequence:
        source.pushBack(RawKey{RawKey::Character, static_cast<unsigned char>(after.back())});
        return "\x1b";
      case EscapeStep::More:
        break;
    }
    // What follows a sequence's first byte has already arrived with it:
    // curses waited for it before giving up the Esc.
    const RawKey next = source.next(after.empty() ? 0 : kSequenceMilliseconds);
    if (next.kind == RawKey::None) return after.empty() ? "\x1b" : "";
    if (next.kind == RawKey::Code || next.value >= 0x80) {
      source.pushBack(next);
      return after.empty() ? "\x1b" : "";
    }
    after += static_cast<char>(next.value);
  }
}

void skipMouseReport(KeySource& source) {
  const auto isPart = [](const RawKey& key) {
    return key.kind == RawKey::Character && ((key.value >= '0' && key.value <= '9') || key.value == ';');
  };
  RawKey next = source.next(0);
  if (!isPart(next)) {
    for (int n = 1; n < 3 && next.kind == RawKey::Character; ++n) next = source.next(0);
    return;
  }
  while (isPart(next)) next = source.next(0);
  const bool final = next.kind == RawKey::Character && (next.value == 'M' || next.value == 'm');
  if (next.kind != RawKey::None && !final) source.pushBack(next);
}

}  // namespace mervo
