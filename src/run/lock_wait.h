#pragma once
// MERVO_LOCK_WAIT, in seconds, sets how long a run waits for another one
// working in the same directory. A value that is not such a number is
// refused rather than read as something else: a wait of 30 s where the
// SysOp asked for another is a surprise found only on a busy night.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/environment.h"
#include "text/text_screen.h"

namespace mervo {

// A day: more is surely a slip.
inline constexpr double kMaxLockWaitSeconds = 86400;

// The wait `text` gives: a decimal number of seconds ("30", "0.5", "1e3")
// from 0 to a day, nothing else around it; nullopt for anything else
// ("abc", "-1", "nan", "inf", "1e99", " 5").
std::optional<std::chrono::milliseconds> lockWaitFrom(std::string_view text);

// The line that says a run went on without its lock: the file system that
// holds `directory` cannot lock (`systemError`, its errno).
std::string locksUnavailableWords(const std::string& directory, int systemError);

// The line that says, as soon as a run starts to wait, that another run
// holds `directory` (a whole path) and how long this one waits at most,
// so that the wait is not taken for a hang. Control bytes in the path are
// shown as \xNN.
std::string lockWaitWords(const std::string& directory, std::chrono::milliseconds wait);

// The line that says, as soon as the history's wait begins, that another
// program has `path` (the history, as spelt on the disk) open and how long
// the run waits at most.
std::string historyWaitWords(const std::string& path, std::chrono::milliseconds wait);

// What an editor that waits for the lock to save shows while it waits:
// `picture` with `words` (lines of UTF-8) on rows 22 to 24, which both
// editors leave blank. The screen itself is left as it is, so that
// showing it again once the wait is over puts back every cell.
ScreenPicture withLockWaitWords(const ScreenPicture& picture, const std::string& words);

// The line that refuses `text`, shown by shownInLine: a byte that would act
// on a terminal, or end the line, is written as \xNN.
std::string badLockWaitWords(std::string_view text);

}  // namespace mervo
