#include "history/board_people.h"

#include <gtest/gtest.h>

#include "lists/top_list_files.h"
#include "testing/fixed_calendar.h"

namespace mervo {
namespace {

constexpr std::int64_t kHour = 3600;

class BoardPeopleTest : public ::testing::Test {
 protected:
  PeopleRun nightOf(int month, int day, int previousDay = -1) const {
    PeopleRun run;
    run.time = calendar_.at(2027, month, day, 3);
    run.first = previousDay < 0;
    if (!run.first) run.previousRun = calendar_.at(2027, month, previousDay, 3);
    run.firstRun = firstRun_;
    run.recordTotal = 10;
    return run;
  }
  FixedCalendar calendar_{kHour};
  const std::int64_t firstRun_ = calendar_.at(2027, 1, 1, 3);
};

TEST_F(BoardPeopleTest, ANightSeesCallersCountsTheActiveAndListsTheQuiet) {
  // 2027-03-10, the run before the night before.
  BoardPeople people(calendar_, nightOf(3, 10, 9));
  const std::int64_t now = calendar_.at(2027, 3, 10, 3);
  const Seen lastWeek{calendar_.at(2027, 3, 4, 3), 1};
  const Seen longAgo{calendar_.at(2027, 1, 20, 3), 2};
  struct User {
    const char* name;
    std::int32_t calls;
    std::int64_t gained;
    Seen before;
    bool listed;
    Seen after;
  } users[] = {
      {"Ann", 30, 2, lastWeek, true, {now, 2}},
      {"SysOp", 900, 5, longAgo, false, {now, 5}},  // most calls today, but left out
      {"Bob", 12, 2, {}, true, {now, 2}},           // ties with Ann: Ann came first
      {"Cy", 50, 0, lastWeek, true, lastWeek},
      {"Dee", 80, 0, longAgo, true, longAgo},  // 49 days away
      {"Eve", 7, 0, {}, true, {}},             // not seen since 2027-01-01: 68 days
      {"Fay", 0, 0, {}, true, {}},             // never called
  };
  std::int64_t slot = 0;
  for (const User& user : users) {
    SCOPED_TRACE(user.name);
    EXPECT_EQ(people.take(++slot, user.name, user.calls, user.gained, user.before, user.listed), user.after);
  }
  EXPECT_EQ(people.activeUsers(), (std::array<std::int64_t, 3>{4, 4, 5}));
  EXPECT_EQ(topListBytes(people.quiet().topList()), "Dee\r\n49\r\nEve\r\n68\r\n");
  EXPECT_EQ(people.quiet().size(), 2u);

  const std::optional<RecordedCalls> run = people.recordedCalls(9);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->day, (LocalDate{2027, 3, 10}));
  EXPECT_EQ(run->weekStart, (LocalDate{2027, 3, 8}));
  EXPECT_EQ(run->monthStart, (LocalDate{2027, 3, 1}));
  EXPECT_EQ(run->calls, 9);
  ASSERT_TRUE(run->dayLeader);
  EXPECT_EQ(*run->dayLeader, (RecordMark{2, {2027, 3, 10}, "Ann"}));
}

TEST_F(BoardPeopleTest, AFirstRunOrOneAfterAGapCountsForNoRecord) {
  PeopleRun first = nightOf(1, 1);
  BoardPeople firstNight(calendar_, first);
  EXPECT_EQ(firstNight.take(1, "Ann", 30, 30, {}, true), Seen{});
  EXPECT_FALSE(firstNight.recordedCalls(0));
  EXPECT_EQ(firstNight.activeUsers(), (std::array<std::int64_t, 3>{}));

  BoardPeople afterGap(calendar_, nightOf(3, 10, 7));
  EXPECT_EQ(afterGap.take(1, "Ann", 30, 4, {}, true), (Seen{calendar_.at(2027, 3, 10, 3), 0}));
  EXPECT_FALSE(afterGap.recordedCalls(4));
  EXPECT_EQ(afterGap.activeUsers(), (std::array<std::int64_t, 3>{1, 1, 1}));
}

}  // namespace
}  // namespace mervo
