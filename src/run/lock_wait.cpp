#include "run/lock_wait.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "files/file_errors.h"
#include "run/plain_words.h"
#include "text/save_failure_notice.h"
#include "text/screen_kit.h"
#include "text/shown_bytes.h"

namespace mervo {

namespace {

constexpr ScreenColors kNoticeColors{14, 0};

}  // namespace

std::optional<std::chrono::milliseconds> lockWaitFrom(std::string_view text) {
  double seconds = -1;
  const char* end = text.data() + text.size();
  // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" fail here, as does empty
  // text.
  const auto [stop, error] = std::from_chars(text.data(), end, seconds);
  // "5s" parses as 5 but stops before the end. The range is tested as a negated "inside", because
  // every comparison with NaN is false and "below 0 or above the limit" would let it through.
  if (error != std::errc() || stop != end || !(seconds >= 0 && seconds <= kMaxLockWaitSeconds))
    return std::nullopt;
  // The limit keeps the product at 86,400,000 or less, so the cast cannot overflow; it drops any
  // part of a millisecond, so 0.0005 gives 0.
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

std::string locksUnavailableWords(const std::string& directory, int systemError) {
  return "mervo: the file system that holds " + directory + " cannot lock (" + std::strerror(systemError) +
         "), so this run went on without the lock that keeps two mervo runs there apart; start no other "
         "at the same time, or keep the directory on a local disk.\n";
}

std::string lockWaitWords(const std::string& directory, std::chrono::milliseconds wait) {
  // The cast to double keeps fractions: 500 ms reaches waitWords as 0.5, not 0.
  return "mervo: another mervo run is working in " + shownBytes(directory) + "; this run waits up to " +
         waitWords(std::chrono::duration<double>(wait).count()) + " for it to finish (" + kLockWaitVariable +
         " sets how long).\n";
}

std::string historyWaitWords(const std::string& path, std::chrono::milliseconds wait) {
  return "mervo: waiting for another program that has " + shownBytes(path) +
         " open, for example a sqlite3 shell with a transaction; this run waits up to " +
         waitWords(std::chrono::duration<double>(wait).count()) + " for it to let go (" + kLockWaitVariable +
         " sets how long).\n";
}

ScreenPicture withLockWaitWords(const ScreenPicture& picture, const std::string& words) {
  ScreenPicture shown = picture;
  const std::string lines = wrapWords(words, static_cast<std::size_t>(TextScreen::kColumns));
  writeWordRows(shown, SaveFailureNotice::kFirstRow, SaveFailureNotice::kKeysRow, lines, kNoticeColors);
  shown.moveCursor(picture.cursorRow(), std::min(picture.cursorColumn(), TextScreen::kColumns));
  return shown;
}

std::string badLockWaitWords(std::string_view text) {
  return std::string("mervo: ") + kLockWaitVariable + " is \"" + shownInLine(text) +
         "\", which is not a number of seconds from 0 to 86400; set it to one (such as 30, the wait "
         "without it) or unset it, and run mervo again. Nothing was changed.\n";
}

}  // namespace mervo
