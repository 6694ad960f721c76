#include "run/lock_wait.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

namespace mervo {
namespace {

using std::chrono::milliseconds;

TEST(LockWait, ANumberOfSecondsFromNoneToADay) {
  const std::pair<const char*, std::optional<milliseconds>> cases[] = {
      {"30", milliseconds(30'000)},
      {"0", milliseconds(0)},
      {"0.5", milliseconds(500)},
      {"1e3", milliseconds(1'000'000)},
      {"86400", milliseconds(86'400'000)},
      {"86400.5", std::nullopt},
      {"abc", std::nullopt},
      {"-1", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"1e99", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"5s", std::nullopt},
      {"+5", std::nullopt},
      {"0x10", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, wait] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(lockWaitFrom(text), wait);
  }
}

TEST(LockWait, TheRefusalNamesTheValueWithoutControlBytes) {
  EXPECT_EQ(
      badLockWaitWords("1e99"),
      "mervo: MERVO_LOCK_WAIT is \"1e99\", which is not a number of seconds from 0 to 86400; set it to one "
      "(such as 30, the wait without it) or unset it, and run mervo again. Nothing was changed.\n");
  const std::string words = badLockWaitWords(std::string("3\x1b[2J\n\xff", 7));
  EXPECT_NE(words.find("\"3\\x1B[2J\\x0A\\xFF\""), std::string::npos) << words;
}

TEST(LockWait, ARunWithoutALockSaysSo) {
  EXPECT_EQ(
      locksUnavailableWords("/mnt/nfs/tornado", ENOLCK),
      "mervo: the file system that holds /mnt/nfs/tornado cannot lock (No locks available), so this run went "
      "on without the lock that keeps two mervo runs there apart; start no other at the same time, or keep "
      "the directory on a local disk.\n");
}

}  // namespace
}  // namespace mervo
