#include "settings/history_settings.h"

#include <algorithm>
#include <string>

#include "text/text_format.h"

namespace mervo {

namespace {

struct PeriodName {
  Period period;
  std::string_view name;
  char letter;
  int longestDays;  // the most days one such period spans
};

constexpr PeriodName kPeriods[] = {
    {Period::Day, "day", 'd', 1},
    {Period::Week, "week", 'w', 7},
    {Period::Month, "month", 'm', 31},
    {Period::Year, "year", 'y', 366},
};

// Matches exactly, so the caller lowers the case first. The pointer leads into the constant table
// and stays valid; null means no such period.
const PeriodName* periodNamed(std::string_view name) {
  for (const PeriodName& period : kPeriods) {
    if (period.name == name) return &period;
  }
  return nullptr;
}

// "week, month": names of periods, each once, apart by commas.
std::vector<Period> periodsOf(const IniSetting& setting, std::string_view fileName) {
  std::vector<Period> periods;
  std::string_view rest = setting.value;
  while (true) {
    // Without a comma, substr takes all that is left. An empty value or a comma at the end leaves
    // an empty name, which is refused below.
    const auto comma = rest.find(',');
    const std::string name = toLowerAscii(trim(rest.substr(0, comma)));
    const PeriodName* period = periodNamed(name);
    if (!period) {
      refuseIniLine(fileName, setting.line,
                    (name.empty() ? std::string("periods lacks a period between its commas")
                                  : "\"" + name + "\" is not a period mervo knows") +
                        "; periods takes any of day, week, month, year, apart by commas");
    }
    if (std::ranges::find(periods, period->period) != periods.end())
      refuseIniLine(fileName, setting.line, "periods names " + name + " twice");
    periods.push_back(period->period);
    // Must come before the cut: npos + 1 wraps to 0, so nothing would be removed and the last name
    // would be read again.
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // Sorts by the order of the enum, so "year, day" comes out as Day, Year.
  std::ranges::sort(periods);
  return periods;
}

bool startsOnSunday(const IniSetting& setting, std::string_view fileName) {
  const std::string day = toLowerAscii(setting.value);
  if (day != "monday" && day != "sunday") {
    refuseIniLine(fileName, setting.line,
                  "week_starts takes monday or sunday, not \"" + setting.value + "\"");
  }
  return day == "sunday";
}

// A whole number of days from `fewest` to kMostKeepDays; `why` tells where
// the fewest comes from, when it needs telling.
int daysOf(const IniSetting& setting, std::string_view fileName, int fewest, std::string_view why = "") {
  const std::string& text = setting.value;
  const bool digits = !text.empty() && text.size() <= 6 &&
                      std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
  const int days = digits ? std::stoi(text) : 0;
  if (days < fewest || days > kMostKeepDays) {
    refuseIniLine(fileName, setting.line,
                  setting.key + " takes a whole number of days from " + std::to_string(fewest) +
                      std::string(why) + " to " + std::to_string(kMostKeepDays) + ", not \"" + text + "\"");
  }
  return days;
}

int keepDaysOf(const IniSetting& setting, std::string_view fileName, int fewest) {
  return daysOf(setting, fileName, fewest, fewest > 1 ? " (the longest period asked for)" : "");
}

const PeriodName& periodFacts(Period period) {
  for (const PeriodName& named : kPeriods) {
    if (named.period == period) return named;
  }
  return kPeriods[0];
}

}  // namespace

std::string_view periodKey(Period period) {
  return periodFacts(period).name;
}

char periodLetter(Period period) {
  return periodFacts(period).letter;
}

HistorySettings parseHistorySettings(std::span<const IniSetting> settings, std::string_view fileName) {
  HistorySettings history;
  const IniSetting* keepDays = nullptr;
  for (const IniSetting& setting : settings) {
    if (setting.key == "periods") history.periods = periodsOf(setting, fileName);
    if (setting.key == "week_starts") history.weekStartsOnSunday = startsOnSunday(setting, fileName);
    if (setting.key == "keep_days") keepDays = &setting;
    if (setting.key == "quiet_days") history.quietDays = daysOf(setting, fileName, kFewestQuietDays);
    if (setting.key == "time_zone") {
      history.timeZone = setting.value;
      history.timeZoneLine = setting.line;
    }
  }
  // keep_days is checked against the periods whatever their order in the file.
  int fewest = 1;
  for (const PeriodName& period : kPeriods) {
    if (std::ranges::find(history.periods, period.period) != history.periods.end())
      fewest = std::max(fewest, period.longestDays);
  }
  if (keepDays) history.keepDays = keepDaysOf(*keepDays, fileName, fewest);
  return history;
}

}  // namespace mervo
