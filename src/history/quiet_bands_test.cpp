#include "history/quiet_bands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "testing/seeded_numbers.h"

namespace mervo {
namespace {

struct User {
  std::int64_t slot;
  std::string name;
  std::int32_t calls;
};

std::vector<User> handedBack(const QuietBands& bands) {
  std::vector<User> users;
  bands.inOrder([&](std::span<const QuietEntry> run) {
    EXPECT_FALSE(run.empty());
    for (const QuietEntry& user : run) users.push_back({user.slot, std::string(user.name), user.calls});
  });
  return users;
}

// Most calls first, slot order among equals: what the bands must give.
std::vector<User> plainOrder(std::vector<User> users) {
  std::stable_sort(users.begin(), users.end(),
                   [](const User& a, const User& b) { return a.calls > b.calls; });
  for (User& user : users) user.name = user.name.substr(0, QuietBands::kLongestName);
  return users;
}

void expectSameUsers(const std::vector<User>& got, const std::vector<User>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i].slot != expected[i].slot || got[i].calls != expected[i].calls ||
        got[i].name != expected[i].name) {
      ADD_FAILURE() << "user " << i << ": slot " << got[i].slot << " calls " << got[i].calls
                    << ", expected slot " << expected[i].slot << " calls " << expected[i].calls;
      return;
    }
  }
}

// Distributions of calls that drive the bands' splits every way: bands
// that fill with one value, a value that holds most users with a few on
// either side, calls that only rise or only fall along the slots (every
// new user in the top or the bottom band), the extremes of the calls'
// range, and calls spread so wide that a band sorts rather than counts.
TEST(QuietBandsTest, UsersComeBackMostCallsFirstThenInSlotOrder) {
  struct Case {
    const char* what;
    int users;
    std::function<std::int32_t(int i, std::uint32_t random)> calls;
  };
  const Case cases[] = {
      {"none", 0, [](int, std::uint32_t) { return 1; }},
      {"one", 1, [](int, std::uint32_t) { return 7; }},
      {"ties only, past several bands' worth", 3 * QuietBands::kBandUsers + 5,
       [](int, std::uint32_t) { return 3; }},
      {"one value holds most, a few around it", 60000,
       [](int, std::uint32_t r) { return r % 10 == 0 ? static_cast<std::int32_t>(r % 7) + 40 : 42; }},
      {"rising along the slots", 50000, [](int i, std::uint32_t) { return i / 3 + 1; }},
      {"falling along the slots", 50000, [](int i, std::uint32_t) { return 100000 - i / 2; }},
      {"small calls", 70000, [](int, std::uint32_t r) { return static_cast<std::int32_t>(r % 3000) + 1; }},
      {"the extremes", 40000,
       [](int, std::uint32_t r) {
         const std::int32_t ends[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
         return ends[r % 7];
       }},
      {"every width", 70000, [](int, std::uint32_t r) { return static_cast<std::int32_t>(r >> (r % 31)); }},
      {"wide and few", 2000, [](int, std::uint32_t r) { return static_cast<std::int32_t>(r & 0x7fffffff); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeededNumbers numbers(99);
    const auto next = [&numbers] { return numbers.next(); };
    std::vector<User> users;
    for (int i = 0; i < c.users; ++i) {
      const std::uint32_t random = next();
      User user{2 * static_cast<std::int64_t>(i) + 1 + (i > c.users / 2 ? 1000000 : 0),
                "U" + std::to_string(i), c.calls(i, random)};
      if (random % 997 == 1) user.name = "";
      if (random % 997 == 2) user.name = std::string(300, 'n');  // kept to its first 255 bytes
      users.push_back(user);
    }
    QuietBands bands;
    for (std::size_t i = 0; i < users.size(); ++i) {
      // Handed back halfway too: the users after it still take their places.
      if (i == users.size() / 2)
        expectSameUsers(handedBack(bands),
                        plainOrder({users.begin(), users.begin() + static_cast<std::ptrdiff_t>(i)}));
      bands.add(users[i].slot, users[i].name, users[i].calls);
    }
    EXPECT_EQ(bands.size(), users.size());
    const std::vector<User> expected = plainOrder(users);
    expectSameUsers(handedBack(bands), expected);
    expectSameUsers(handedBack(bands), expected);  // as often as asked

    // Each user is found by slot and calls, and nobody else.
    for (std::size_t i = 0; i < users.size(); i += 1 + users.size() / 500) {
      const User& user = users[i];
      EXPECT_EQ(bands.nameOf(user.slot, user.calls), user.name.substr(0, QuietBands::kLongestName))
          << user.slot;
      EXPECT_EQ(bands.nameOf(user.slot + 1, user.calls), std::nullopt) << user.slot;  // between two slots
      if (user.calls != INT32_MAX) {
        EXPECT_EQ(bands.nameOf(user.slot, user.calls + 1), std::nullopt) << user.slot;
      }
    }
    EXPECT_EQ(bands.nameOf(0, 1), std::nullopt);  // before the first slot
    EXPECT_EQ(bands.nameOf(INT64_MAX, 1), std::nullopt);
  }
}

// The names are bytes: a code page's letters, control bytes and a zero
// byte come back as they went in.
TEST(QuietBandsTest, NamesComeBackByteForByte) {
  const std::vector<std::string> names = {std::string("B\x94rje", 5), std::string("a\0b", 3), "\x01\xff\x7f",
                                          std::string(255, '\xdb'), " spaced "};
  QuietBands bands;
  for (std::size_t i = 0; i < names.size(); ++i) bands.add(static_cast<std::int64_t>(i) + 1, names[i], 5);
  std::vector<std::string> back;
  for (const User& user : handedBack(bands)) back.push_back(user.name);
  EXPECT_EQ(back, names);
  EXPECT_EQ(bands.nameOf(2, 5), std::string("a\0b", 3));
}

}  // namespace
}  // namespace mervo
