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

// The line that refuses `text`, bytes that would act on a terminal shown
// as \xNN.
std::string badLockWaitWords(std::string_view text);

}  // namespace mervo
