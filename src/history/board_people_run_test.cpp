// A quarter of nights of a board whose users stop, start again, are
// deleted, move slot and come new, run through the history: what it says
// of the board's people (last seen, gone quiet, active callers, records)
// checked night by night against the rules worked out here on their own,
// from every night's users.tor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "history/calendar_days.h"
#include "history/history_files.h"
#include "history/history_run.h"
#include "lists/top_list_files.h"
#include "testing/fixed_calendar.h"
#include "testing/memory_file_system.h"
#include "testing/scratch_folder.h"
#include "testing/top_records.h"

namespace mervo {
namespace {

using top_test::makeRecord;

constexpr int kQuietDays = 30;
constexpr std::uint16_t kSysop = 255;

struct Night {
  std::int64_t time;
  int night;  // days since the first night
};

// One user of the quarter: when they are in users.tor, and their calls at
// each run.
struct Person {
  std::string name;
  std::uint16_t access = 10;
  std::function<bool(int night)> present;
  std::function<int(const Night& run, int index)> calls;
};

// The calls of a user who started with `base` and called `per` times each
// run for which `calling` holds.
std::function<int(const Night&, int)> calling(int base, int per, std::function<bool(const Night&)> when,
                                              const std::vector<Night>& runs) {
  return [base, per, when, &runs](const Night&, int index) {
    int calls = base;
    for (int i = 1; i <= index; ++i) {
      if (when(runs[static_cast<std::size_t>(i)])) calls += per;
    }
    return calls;
  };
}

struct Expected {
  std::int64_t slot = 0;
  std::int32_t calls = 0;
  std::optional<std::int64_t> lastSeen;
};

class BoardPeopleRunTest : public ::testing::Test {
 protected:
  BoardPeopleRunTest() {
    fs.addDirectory("/bbs/mervo");
    fs.changeDirectory("/bbs");
    std::filesystem::create_directory(disk.file("mervo"));
    setup_ = top_test::everyoneCounted();
    setup_.flagChar[2 * pairOf(TopListKey::topcall)] = '0';  // the SysOp is left out of the callers list
    // Nights from Monday 2027-0104 at 03:00; none on nights 10 to 12, and a
    // second run on the evening of night 40.
    for (int night = 0; night < 90; ++night) {
      if (night >= 10 && night <= 12) continue;
      runs.push_back({calendar.at(2027, 1, 4 + night, 3), night});
      if (night == 40) runs.push_back({calendar.at(2027, 1, 4 + night, 21), night});
    }
  }

  BoardHistoryView runHistory(const Night& run, const std::vector<UserRecord>& users) {
    HistorySettings settings;
    settings.periods = {Period::Week};
    settings.quietDays = kQuietDays;
    const InclusionRule rule(setup_);
    HistoryRun history(fs, settings, HistoryClock{calendar, run.time, disk.path(), {}}, [] { return 0; });
    const auto total = static_cast<std::int64_t>(users.size());
    history.beginPass(total);
    TopTables tables(total, kAllTimeLists);
    for (std::int64_t slot = 1; slot <= total; ++slot) {
      tables.offer(slot, users[static_cast<std::size_t>(slot - 1)], rule);
      history.offer(slot, users[static_cast<std::size_t>(slot - 1)], rule);
    }
    auto files = history.writePeriodLists(fs);
    for (auto& file : history.writeQuietLists(fs)) files.push_back(std::move(file));
    std::vector<OutputFile*> all;
    for (auto& file : files) all.push_back(file.get());
    commitTogether(all);
    history.record(tables);
    return history.view();
  }

  const FixedCalendar calendar{3600};
  std::vector<Night> runs;
  MemoryFileSystem fs;
  ScratchFolder disk;
  ListRunSetup setup_;
};

std::int64_t dayOf(const LocalCalendar& calendar, std::int64_t time) {
  return dayNumber(calendar.dateOf(time));
}

std::string unseenLine(const std::string& slot, const std::string& name, const std::string& calls,
                       const std::string& seen) {
  char line[128];
  std::snprintf(line, sizeof line, "%6s  %-36s  %7s  %s\r\n", slot.c_str(), name.c_str(), calls.c_str(),
                seen.c_str());
  return line;
}

TEST_F(BoardPeopleRunTest, AQuarterOfNightsAgreesWithTheRulesWorkedOutOnTheirOwn) {
  const auto upTo = [](int last) { return [last](const Night& run) { return run.night <= last; }; };
  const auto never = [](const Night&) { return false; };
  const auto always = [](int) { return true; };
  std::vector<Person> people = {
      {"Ann", 10, always,
       calling(
           1, 1, [](const Night&) { return true; }, runs)},
      {"Bob", 10, always, calling(50, 2, upTo(20), runs)},
      {"Cy", 10, always,
       calling(
           8, 1, [](const Night& run) { return run.night <= 15 || run.night >= 60; }, runs)},
      {"Dee", 10, always, calling(5, 0, never, runs)},
      // Deleted on night 50: users.tor packed, the users after her a slot up.
      {"Eve", 10, [](int night) { return night < 50; }, calling(30, 1, upTo(49), runs)},
      {"Fay", 10, always, calling(40, 1, upTo(30), runs)},
      {"Sys Op", kSysop, always, calling(500, 5, upTo(55), runs)},
      {"Hal", 10, always, calling(0, 0, never, runs)},
      // Night 40's two runs give her the day's record.
      {"Ida", 10, always,
       [this](const Night&, int index) {
         int calls = 2;
         for (int i = 1; i <= index; ++i) {
           const Night& at = runs[static_cast<std::size_t>(i)];
           if (at.night == 40) calls += at.time == calendar.at(2027, 2, 13, 3) ? 6 : 7;
         }
         return calls;
       }},
  };
  // Twelve who stop one after another, with calls that tie.
  for (int i = 1; i <= 12; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "U%02d", i);
    people.push_back({name, 10, always, calling(20 + i % 3, 1, upTo(3 * i), runs)});
  }
  // New on night 45, appended, and never seen again.
  people.push_back({"Gus", 10, [](int night) { return night >= 45; }, [](const Night&, int) { return 3; }});

  std::map<std::string, int> previousCalls;  // at the run before, of those in users.tor then
  std::map<std::string, std::int64_t> lastSeen;
  std::map<std::pair<std::int64_t, std::string>, std::int64_t> dayCalls;  // by day and user
  std::map<std::int64_t, std::int64_t> dayTotals, weekTotals, monthTotals;
  const std::int64_t firstRun = runs.front().time;
  std::optional<BoardRecord> bestDay, bestWeek, bestMonth, holder;

  for (std::size_t index = 0; index < runs.size(); ++index) {
    const Night& run = runs[index];
    SCOPED_TRACE("night " + std::to_string(run.night) + " at " + std::to_string(run.time));
    const std::int64_t today = dayOf(calendar, run.time);
    const bool counts = index > 0 && run.time - runs[index - 1].time <= 86400;
    std::vector<UserRecord> users;
    std::vector<Expected> expected;
    std::map<std::string, int> callsNow;
    std::int64_t runCalls = 0;
    std::optional<std::pair<std::int64_t, std::string>> leader;
    for (const Person& person : people) {
      if (!person.present(run.night)) continue;
      const int calls = person.calls(run, static_cast<int>(index));
      users.push_back(makeRecord(person.name, Figures{{Figure::calls, calls}}, person.access));
      callsNow[person.name] = calls;
      const auto before = previousCalls.find(person.name);
      const int gained = before == previousCalls.end() ? calls : calls - before->second;
      if (index > 0 && gained > 0) {
        lastSeen[person.name] = run.time;
        runCalls += gained;
        if (counts) {
          const std::int64_t day = dayCalls[{today, person.name}] += gained;
          if (person.access != kSysop && (!leader || day > leader->first)) leader = {day, person.name};
        }
      }
      const auto seen = lastSeen.find(person.name);
      expected.push_back({static_cast<std::int64_t>(users.size()), calls,
                          seen == lastSeen.end() ? std::nullopt : std::optional<std::int64_t>(seen->second)});
    }
    previousCalls = callsNow;

    // The records, as the sums of the counted runs of each day, week and month.
    bool daySet = false, weekSet = false, monthSet = false, holderSet = false;
    const LocalDate date = calendar.dateOf(run.time);
    const auto beat = [](std::optional<BoardRecord>& record, std::int64_t value, LocalDate on,
                         const std::string& name) {
      if (value <= 0 || (record && value <= record->value)) return false;
      record = BoardRecord{value, on, name, false};
      return true;
    };
    if (counts) {
      const LocalDate monday = dateOfDayNumber(today - weekdayOf(date));
      const LocalDate first = {date.year, date.month, 1};
      daySet = beat(bestDay, dayTotals[today] += runCalls, date, "");
      weekSet = beat(bestWeek, weekTotals[dayNumber(monday)] += runCalls, monday, "");
      monthSet = beat(bestMonth, monthTotals[dayNumber(first)] += runCalls, first, "");
      if (leader) holderSet = beat(holder, leader->first, date, leader->second);
    }

    const BoardHistoryView view = runHistory(run, users);

    // Last seen, days away, quiet, active: from the model's own last seen.
    std::array<std::int64_t, 3> active{};
    struct Quiet {
      std::int64_t slot;
      std::string name;
      std::int32_t calls;
      std::optional<std::int64_t> lastSeen;
      std::int64_t days;
      bool listed;
    };
    std::vector<Quiet> quiet;
    for (std::size_t i = 0; i < users.size(); ++i) {
      const Expected& seen = expected[i];
      const std::int64_t days = today - dayOf(calendar, seen.lastSeen.value_or(firstRun));
      for (std::size_t w = 0; w < 3; ++w) {
        if (seen.lastSeen && days < kActiveWindows[w]) ++active[w];
      }
      if (seen.calls > 0 && days >= kQuietDays) {
        quiet.push_back({seen.slot, std::string(users[i].name()), seen.calls, seen.lastSeen, days,
                         users[i].accessLevel() != kSysop});
      }
    }
    EXPECT_EQ(view.activeUsers, active);

    std::vector<Quiet> top;
    for (const Quiet& user : quiet) {
      if (user.listed) top.push_back(user);
    }
    std::stable_sort(top.begin(), top.end(),
                     [](const Quiet& a, const Quiet& b) { return a.calls > b.calls; });
    if (top.size() > 10) top.resize(10);
    std::string topBytes;
    for (const Quiet& user : top) topBytes += user.name + "\r\n" + std::to_string(user.days) + "\r\n";
    EXPECT_EQ(fs.contents("/bbs/mervo/topquiet.lst"), topBytes);
    ASSERT_EQ(view.quiet.size(), top.size());
    for (std::size_t i = 0; i < top.size(); ++i) {
      EXPECT_EQ(view.quiet[i].slot, top[i].slot);
      EXPECT_EQ(view.quiet[i].name, top[i].name);
      EXPECT_EQ(view.quiet[i].calls, top[i].calls);
      EXPECT_EQ(view.quiet[i].daysQuiet, top[i].days);
      EXPECT_EQ(view.quiet[i].lastSeen.has_value(), top[i].lastSeen.has_value());
      if (top[i].lastSeen) {
        EXPECT_EQ(view.quiet[i].lastSeen->epoch, *top[i].lastSeen);
      }
    }

    std::stable_sort(quiet.begin(), quiet.end(), [&](const Quiet& a, const Quiet& b) {
      const std::int64_t x = a.lastSeen.value_or(firstRun - 1), y = b.lastSeen.value_or(firstRun - 1);
      return x != y ? x < y : a.calls > b.calls;
    });
    std::string unseen = unseenLine("Slot", "Name", "Calls", "Last seen");
    for (const Quiet& user : quiet) {
      const std::string seenOn = isoDate(calendar.dateOf(user.lastSeen.value_or(firstRun)));
      unseen += unseenLine(std::to_string(user.slot), user.name, std::to_string(user.calls),
                           user.lastSeen ? seenOn : "before " + seenOn);
    }
    unseen += std::to_string(quiet.size()) + (quiet.size() == 1 ? " user" : " users") +
              " not seen for 30 days or more\r\n";
    EXPECT_EQ(fs.contents("/bbs/mervo/unseen.lst"), unseen);

    const auto sameRecord = [](const char* what, const std::optional<BoardRecord>& got,
                               const std::optional<BoardRecord>& want, bool setNow) {
      SCOPED_TRACE(what);
      ASSERT_EQ(got.has_value(), want.has_value());
      if (!want) return;
      EXPECT_EQ(got->value, want->value);
      EXPECT_EQ(got->date, want->date);
      EXPECT_EQ(got->name, want->name);
      EXPECT_EQ(got->setNow, setNow);
    };
    sameRecord("best day", view.records.bestDay, bestDay, daySet);
    sameRecord("best week", view.records.bestWeek, bestWeek, weekSet);
    sameRecord("best month", view.records.bestMonth, bestMonth, monthSet);
    sameRecord("day's record holder", view.records.dayHolder, holder, holderSet);
    if (HasFailure()) break;
  }
  // The quarter ends with the quiet ones of every kind, and the records
  // made on the nights the model says.
  const std::string unseen = fs.contents("/bbs/mervo/unseen.lst");
  for (const char* who : {"Bob", "Dee", "Fay", "Sys Op", "Gus", "U01"}) {
    EXPECT_NE(unseen.find(who), std::string::npos) << who;
  }
  EXPECT_EQ(unseen.find("Eve"), std::string::npos);
  EXPECT_EQ(unseen.find("Cy"), std::string::npos);  // back on night 60
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->name, "Ida");
  EXPECT_EQ(holder->value, 13);
}

}  // namespace
}  // namespace mervo
