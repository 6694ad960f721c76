#include "history/quiet_intake.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace mervo {
namespace {

struct Kept {
  std::int64_t slot;
  std::string name;
  std::int32_t calls;
  bool operator==(const Kept&) const = default;
};

std::vector<Kept> keptIn(const QuietBands& bands) {
  std::vector<Kept> kept;
  bands.inOrder([&](std::span<const QuietEntry> run) {
    for (const QuietEntry& user : run) kept.push_back({user.slot, std::string(user.name), user.calls});
  });
  return kept;
}

// Users for three bands, interleaved as a pass meets them: few (they wait
// for settle), then enough for many blocks to go through the intake's own
// thread, then more after a settle. Each band ends with its own users, in
// its order, with their names as given.
TEST(QuietIntakeTest, EveryUserReachesItsBandsByTheSettle) {
  for (const int users : {0, 5, 60000}) {
    SCOPED_TRACE(users);
    std::array<QuietBands, 3> bands;
    std::array<std::vector<Kept>, 3> expected;
    QuietIntake intake;
    const auto add = [&](int i) {
      const std::size_t which = static_cast<std::size_t>(i * 7 % 3);
      Kept user{i + 1, std::string(static_cast<std::size_t>(i % 40), static_cast<char>('a' + i % 26)), 1};
      if (i % 1000 == 999) user.name = std::string(300, 'z');
      intake.add(bands[which], user.slot, user.name, user.calls);
      user.name = user.name.substr(0, QuietBands::kLongestName);
      expected[which].push_back(user);
    };
    for (int i = 0; i < users; ++i) add(i);
    intake.settle();
    for (std::size_t b = 0; b < bands.size(); ++b) EXPECT_EQ(keptIn(bands[b]), expected[b]) << b;
    for (int i = users; i < users + 3000; ++i) add(i);
    intake.settle();
    intake.settle();  // nothing more to put in
    for (std::size_t b = 0; b < bands.size(); ++b) EXPECT_EQ(keptIn(bands[b]), expected[b]) << b;
  }
}

}  // namespace
}  // namespace mervo
