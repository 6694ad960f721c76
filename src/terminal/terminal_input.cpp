#include "terminal/terminal_input.h"

#include "terminal/terminal_keys.h"

namespace mervo {

namespace {

bool inMouseReport(const std::string& after) {
  return after.size() >= 2 && after[0] == '[' && after[1] == 'M';
}

// What Esc and the characters read after it so far make when the next
// read brings nothing that could continue them: an Esc alone, Alt with
// the letter of a sequence's introducer, or the remains of a sequence cut
// short, dropped.
std::string unfinished(const std::string& after) {
  if (after.empty()) return "\x1b";
  return after.size() == 1 ? pcKeyText(PcKey::Alt) : std::string();
}

}  // namespace

std::string escapeKey(KeySource& source, int escapeMilliseconds) {
  std::string after;
  // Esc twice: Alt with the escape sequence the second one starts
  // (rxvt's Alt+Up), or with Esc itself.
  bool alt = false;
  for (;;) {
    switch (escapeStep(after)) {
      case EscapeStep::Done: {
        std::string key = escapeSequenceKey(after);
        return alt ? pcKeyText(PcKey::Alt) : key;
      }
      case EscapeStep::NotASequence:
        if (after == "\x1b" && !alt) {
          alt = true;
          after.clear();
          continue;
        }
        return pcKeyText(PcKey::Alt);
      case EscapeStep::More:
        break;
    }
    const bool first = after.empty() && !alt;
    const RawKey next = source.next(first ? escapeMilliseconds : kSequenceMilliseconds);
    if (next.kind == RawKey::Code) source.pushBack(next);
    if (next.kind != RawKey::Character) return alt ? pcKeyText(PcKey::Alt) : unfinished(after);
    if (alt && after.empty() && next.value != '[' && next.value != 'O') {
      source.pushBack(next);  // Alt+Esc, and a key of its own
      return pcKeyText(PcKey::Alt);
    }
    // A letter beyond ASCII: Alt with it right after the Esc; within a
    // sequence, a typed key that cut it short, read again as a key.
    if (next.value >= 0x80 && !inMouseReport(after)) {
      if (after.empty()) return pcKeyText(PcKey::Alt);
      source.pushBack(next);
      return alt ? pcKeyText(PcKey::Alt) : unfinished(after);
    }
    after += static_cast<char>(next.value);
  }
}

}  // namespace mervo
