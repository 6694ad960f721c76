#include "run/lock_wait.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace mervo {

std::optional<std::chrono::milliseconds> lockWaitFrom(std::string_view text) {
  double seconds = -1;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seconds);
  if (error != std::errc() || stop != end || !(seconds >= 0 && seconds <= kMaxLockWaitSeconds))
    return std::nullopt;
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

std::string locksUnavailableWords(const std::string& directory, int systemError) {
  return "mervo: the file system that holds " + directory + " cannot lock (" + std::strerror(systemError) +
         "), so this run went on without the lock that keeps two mervo runs there apart; start no other "
         "at the same time, or keep the directory on a local disk.\n";
}

std::string badLockWaitWords(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return std::string("mervo: ") + kLockWaitVariable + " is \"" + shown +
         "\", which is not a number of seconds from 0 to 86400; set it to one (such as 30, the wait "
         "without it) or unset it, and run mervo again. Nothing was changed.\n";
}

}  // namespace mervo
