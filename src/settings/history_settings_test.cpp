#include "settings/history_settings.h"

#include <gtest/gtest.h>

#include "settings/mervo_ini.h"
#include "testing/run_error_checks.h"

namespace mervo {
namespace {

// The heading alone makes ini.history present, even for an empty section. If it were missing, the
// EXPECT marks the failure and value_or still gives the caller something to compare.
HistorySettings historyOf(std::string_view section) {
  const auto ini = parseMervoIni("[history]\n" + std::string(section));
  EXPECT_TRUE(ini.history);
  return ini.history.value_or(HistorySettings{});
}

TEST(HistorySettingsTest, ReadsThePeriodsTheWeekAndTheDaysKept) {
  using enum Period;
  struct Case {
    std::string_view section;
    std::vector<Period> periods;
    bool sunday;
    int keepDays;
    int quietDays = 30;
  } cases[] = {
      {"", {}, false, 400},
      {"quiet_days = 7\n", {}, false, 400, 7},
      {"quiet_days=0090\nkeep_days = 60\n", {}, false, 60, 90},
      // Longer than the history keeps its states: last seen is kept apart.
      {"keep_days = 31\nquiet_days = 36600\n", {}, false, 31, 36600},
      {"periods = week, month      ; any of: day, week, month, year\n", {Week, Month}, false, 400},
      // In the order day, week, month, year whatever the order written.
      {"periods=year,day,Month , WEEK\nweek_starts = Sunday\nkeep_days = 3660\n",
       {Day, Week, Month, Year},
       true,
       3660},
      {"periods = day\nkeep_days = 1\nweek_starts = MONDAY\n", {Day}, false, 1},
      // keep_days is checked against the periods whichever comes first.
      {"keep_days = 031\nperiods = month\n", {Month}, false, 31},
      {"keep_days = 36600\n", {}, false, 36600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    const HistorySettings history = historyOf(c.section);
    EXPECT_EQ(history.periods, c.periods);
    EXPECT_EQ(history.weekStartsOnSunday, c.sunday);
    EXPECT_EQ(history.keepDays, c.keepDays);
    EXPECT_EQ(history.quietDays, c.quietDays);
  }
}

TEST(HistorySettingsTest, KeepsTheTimeZoneAndItsLineForThePlatformToCheck) {
  const HistorySettings none = historyOf("periods = week\n");
  EXPECT_EQ(none.timeZone, "");
  const HistorySettings berlin = historyOf("periods = week\ntime_zone = Europe/Berlin\n");
  EXPECT_EQ(berlin.timeZone, "Europe/Berlin");
  EXPECT_EQ(berlin.timeZoneLine, 3);
}

TEST(HistorySettingsTest, AValueItDoesNotTakeIsToldWithItsLine) {
  struct Case {
    std::string_view section, words;
  } cases[] = {
      {"periods = fortnight\n",
       "mervo.ini line 2: \"fortnight\" is not a period mervo knows; periods takes any of day"},
      {"periods = week month\n", "mervo.ini line 2: \"week month\" is not a period"},
      {"periods = week;month\n", "mervo.ini line 2: \"week;month\" is not a period"},
      {"periods =\n", "mervo.ini line 2: periods lacks a period between its commas"},
      {"periods = week,\n", "mervo.ini line 2: periods lacks a period"},
      {"periods = ,week\n", "mervo.ini line 2: periods lacks a period"},
      {"periods = week,,month\n", "mervo.ini line 2: periods lacks a period"},
      {"\nperiods = week, Week\n", "mervo.ini line 3: periods names week twice"},
      {"week_starts = saturday\n", "mervo.ini line 2: week_starts takes monday or sunday, not \"saturday\""},
      {"week_starts =\n", "mervo.ini line 2: week_starts takes monday or sunday"},
      {"keep_days = 0\n",
       "mervo.ini line 2: keep_days takes a whole number of days from 1 to 36600, not \"0\""},
      {"keep_days = 36601\n", "to 36600, not \"36601\""},
      {"keep_days = 9999999999999\n", "not \"9999999999999\""},
      {"keep_days = -5\n", "not \"-5\""},
      {"keep_days = +5\n", "not \"+5\""},
      {"keep_days = 5 days\n", "not \"5 days\""},
      {"keep_days = 1e3\n", "not \"1e3\""},
      {"keep_days =\n", "not \"\""},
      // Too short for the longest period asked for.
      {"keep_days = 30\nperiods = day, month\n",
       "mervo.ini line 2: keep_days takes a whole number of days from 31 (the longest period asked for)"},
      {"periods = year\nkeep_days = 365\n",
       "mervo.ini line 3: keep_days takes a whole number of days from 366"},
      {"periods = week\nkeep_days = 6\n", "from 7"},
      {"quiet_days = 6\n",
       "mervo.ini line 2: quiet_days takes a whole number of days from 7 to 36600, not \"6\""},
      {"periods = year\nquiet_days = 36601\n",
       "mervo.ini line 3: quiet_days takes a whole number of days from 7 to"},
      {"quiet_days = 30 days\n", "not \"30 days\""},
      {"quiet_days = -30\n", "not \"-30\""},
      {"quiet_days =\n", "not \"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    const auto error = failureOf([&] { parseMervoIni("[history]\n" + std::string(c.section)); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), kIllegalCall);
    EXPECT_EQ(error->facts().path, "mervo.ini");
    EXPECT_NE(detailOf(*error).find(c.words), std::string::npos) << detailOf(*error);
  }
}

// Each period's name is read back as itself, and its letter is its own:
// two periods with one letter would write their lists to the same files.
TEST(HistorySettingsTest, EachPeriodHasItsNameAndALetterOfItsOwn) {
  using enum Period;
  struct Case {
    Period period;
    std::string_view key;
    char letter;
  } cases[] = {{Day, "day", 'd'}, {Week, "week", 'w'}, {Month, "month", 'm'}, {Year, "year", 'y'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(periodKey(c.period), c.key);
    EXPECT_EQ(periodLetter(c.period), c.letter);
    EXPECT_EQ(historyOf("periods = " + std::string(c.key) + "\n").periods, std::vector<Period>{c.period});
  }
}

}  // namespace
}  // namespace mervo
