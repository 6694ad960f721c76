// A year and more of nightly runs at a small scale, each night's period
// lists checked against the rules worked out here on their own from every
// night's users: the baselines through summer time's 23- and 25-hour days,
// skipped nights, a run exactly at a week's start, a file packed, a slot
// taken over, totals reset and newcomers appended, with the history
// folding old states away as it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "history/history_run.h"
#include "history/history_store.h"
#include "history/sqlite_database.h"
#include "lists/top_tables.h"
#include "testing/fixed_calendar.h"
#include "testing/memory_file_system.h"
#include "testing/scratch_folder.h"
#include "testing/top_records.h"

namespace mervo {
namespace {

struct User {
  std::string name;
  int calls = 0;
};
using Users = std::vector<User>;

struct ModelRun {
  std::int64_t time;
  Users users;
};

// Midnight of the period's first day, by the test's own date sums.
std::int64_t modelStart(Period period, const LocalDate& date, const FixedCalendar& calendar) {
  using namespace std::chrono;
  const year_month_day day{year{date.year}, month{static_cast<unsigned>(date.month)},
                           std::chrono::day{static_cast<unsigned>(date.day)}};
  year_month_day first = day;
  if (period == Period::Week) {
    first = year_month_day{sys_days(day) - (weekday(sys_days(day)) - Monday)};
  } else if (period == Period::Month) {
    first = day.year() / day.month() / 1;
  } else if (period == Period::Year) {
    first = day.year() / January / 1;
  }
  return calendar.at(static_cast<int>(first.year()), static_cast<int>(static_cast<unsigned>(first.month())),
                     static_cast<int>(static_cast<unsigned>(first.day())));
}

// The period's callers: gains since the baseline run, by name, top ten.
std::string modelCallers(const std::vector<ModelRun>& runs, std::int64_t start) {
  const ModelRun* base = &runs.front();
  for (const ModelRun& run : runs) {
    if (run.time <= start) base = &run;
  }
  struct Gain {
    std::string name;
    int calls;
    std::size_t slot;
  };
  std::vector<Gain> gains;
  const Users& now = runs.back().users;
  for (std::size_t slot = 0; slot < now.size(); ++slot) {
    int gained = now[slot].calls;
    for (const User& then : base->users) {
      if (then.name == now[slot].name && now[slot].calls >= then.calls) gained = now[slot].calls - then.calls;
    }
    if (gained > 0) gains.push_back({now[slot].name, gained, slot});
  }
  std::stable_sort(gains.begin(), gains.end(),
                   [](const Gain& a, const Gain& b) { return a.calls > b.calls; });
  std::string text;
  for (std::size_t i = 0; i < gains.size() && i < 10; ++i) {
    text += (text.empty() ? "" : ", ") + gains[i].name + " " + std::to_string(gains[i].calls);
  }
  return text;
}

std::string shownCallers(const PeriodLists& period) {
  std::string text;
  for (const RankedEntry& entry : period.lists.front()) {
    text += (text.empty() ? "" : ", ") + entry.name + " " + std::to_string(entry.figures.front());
  }
  return text;
}

TEST(HistoryYear, EveryNightsPeriodListsFollowTheRules) {
  const FixedCalendar winter(3600);
  // Summer time from 2027-03-28 02:00 to 2027-10-31 03:00 local.
  const FixedCalendar calendar(3600, {{winter.at(2027, 3, 28, 2), 7200}, {winter.at(2027, 10, 31, 2), 3600}});
  ScratchFolder disk;
  std::filesystem::create_directory(disk.file("mervo"));
  MemoryFileSystem fs;
  fs.addDirectory("/bbs/mervo");
  fs.changeDirectory("/bbs");
  HistorySettings settings;
  settings.periods = {Period::Day, Period::Week, Period::Month, Period::Year};
  settings.keepDays = 366;
  const InclusionRule rule(top_test::everyoneCounted());

  Users users;
  for (int i = 0; i < 14; ++i) users.push_back({"User " + std::to_string(i), i});
  std::vector<ModelRun> runs;
  std::uint32_t seed = 12345;
  auto random = [&seed](std::uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  int checked = 0;
  for (std::int64_t night = 0; night < 400; ++night) {
    const LocalDate date = dateOfDayNumber(dayNumber({2026, 12, 1}) + night);
    if (night % 37 == 5 || night % 53 == 20) continue;  // the board was down
    for (User& user : users) {
      if (random(3) == 0) user.calls += static_cast<int>(1 + random(4));
    }
    if (night == 100) users.erase(users.begin() + 3);                    // deleted, the file packed
    if (night == 150) users[5] = {"Taker " + std::to_string(night), 2};  // a slot taken over
    if (night == 250) users[7].calls = 1;                                // totals reset
    if (night % 45 == 0) users.push_back({"New " + std::to_string(night), 1});
    // One night's run at midnight exactly, a week's first second.
    const std::int64_t time = night == 48 ? calendar.at(date.year, date.month, date.day)
                                          : calendar.at(date.year, date.month, date.day, 3);
    runs.push_back({time, users});

    std::vector<UserRecord> records;
    for (const User& user : users)
      records.push_back(top_test::makeRecord(user.name, {{Figure::calls, user.calls}}));
    HistoryRun history(fs, settings, HistoryClock{calendar, time, disk.path(), {}}, [] { return 0; });
    history.beginPass(static_cast<std::int64_t>(records.size()));
    TopTables tables(static_cast<std::int64_t>(records.size()), kAllTimeLists);
    for (std::size_t i = 0; i < records.size(); ++i) {
      tables.offer(static_cast<std::int64_t>(i + 1), records[i], rule);
      history.offer(static_cast<std::int64_t>(i + 1), records[i], rule);
    }
    commitTogether(history.writePeriodLists(fs));
    history.record(tables);
    const BoardHistoryView& view = history.view();
    ASSERT_EQ(view.periods.size(), 5u);
    for (std::size_t p = 0; p < settings.periods.size(); ++p) {
      const std::int64_t start = modelStart(settings.periods[p], calendar.dateOf(time), calendar);
      SCOPED_TRACE(isoDate(date) + " " + view.periods[p + 1].key);
      ASSERT_EQ(shownCallers(view.periods[p + 1]), modelCallers(runs, start));
      ASSERT_EQ(view.periods[p + 1].start->epoch, start);
      ++checked;
    }
  }
  EXPECT_GT(checked, 1400);
  // keep_days reaches back furthest: the oldest run kept is the last at or
  // before the first second of the day 366 days back, and no older state stays.
  HistoryStore store(disk.file("mervo/history.db"), [] { return false; });
  const std::vector<StoredRun> kept = store.runs();
  const LocalDate keepDay = dateOfDayNumber(dayNumber(calendar.dateOf(runs.back().time)) - settings.keepDays);
  const std::int64_t keepPoint = calendar.at(keepDay.year, keepDay.month, keepDay.day);
  std::int64_t oldest = runs.front().time;
  for (const ModelRun& run : runs) {
    if (run.time <= keepPoint) oldest = run.time;
  }
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.front().time, oldest);
  SqliteDatabase raw(disk.file("mervo/history.db"), [] { return false; });
  EXPECT_EQ(raw.integer("SELECT count(*) FROM slot_state WHERE to_run <= (SELECT min(id) FROM run)"), 0);
  EXPECT_GT(raw.integer("SELECT count(*) FROM slot_state"), 0);
}

}  // namespace
}  // namespace mervo
