#include "metrics/prometheus_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace mervo {
namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

MetricsFigures boardFigures() {
  MetricsFigures f;
  f.users = 18;
  f.totals = {{Figure::calls, 4321},  {Figure::ulFiles, 12},          {Figure::dlFiles, 345},
              {Figure::ulKBytes, 12}, {Figure::dlKBytes, 3000000000},  // past 32 bits as bytes
              {Figure::messages, 77}};
  f.runStartSeconds = 1798150205;
  f.runMicroseconds = 1234567;
  return f;
}

const std::vector<std::string> kBoardLines = {
    "# HELP mervo_users Users listed in users.tor.",
    "# TYPE mervo_users gauge",
    "mervo_users 18",
    "# HELP mervo_calls Calls of the users the statistics count.",
    "# TYPE mervo_calls gauge",
    "mervo_calls 4321",
    "# HELP mervo_uploaded_files Files uploaded by the users the statistics count.",
    "# TYPE mervo_uploaded_files gauge",
    "mervo_uploaded_files 12",
    "# HELP mervo_downloaded_files Files downloaded by the users the statistics count.",
    "# TYPE mervo_downloaded_files gauge",
    "mervo_downloaded_files 345",
    "# HELP mervo_uploaded_bytes Bytes uploaded by the users the statistics count.",
    "# TYPE mervo_uploaded_bytes gauge",
    "mervo_uploaded_bytes 12288",
    "# HELP mervo_downloaded_bytes Bytes downloaded by the users the statistics count.",
    "# TYPE mervo_downloaded_bytes gauge",
    "mervo_downloaded_bytes 3072000000000",
    "# HELP mervo_messages Messages posted by the users the statistics count.",
    "# TYPE mervo_messages gauge",
    "mervo_messages 77",
    "# HELP mervo_last_run_timestamp_seconds When the last list run that wrote these figures started, in "
    "seconds since the epoch.",
    "# TYPE mervo_last_run_timestamp_seconds gauge",
    "mervo_last_run_timestamp_seconds 1798150205",
    "# HELP mervo_last_run_duration_seconds How long the last list run that wrote these figures took.",
    "# TYPE mervo_last_run_duration_seconds gauge",
    "mervo_last_run_duration_seconds 1.234567",
};

const std::vector<std::string> kHistoryLines = {
    "# HELP mervo_history_calls_total Calls recorded since the history began.",
    "# TYPE mervo_history_calls_total counter",
    "mervo_history_calls_total 9000",
    "# HELP mervo_history_uploaded_files_total Files uploaded since the history began.",
    "# TYPE mervo_history_uploaded_files_total counter",
    "mervo_history_uploaded_files_total 40",
    "# HELP mervo_history_downloaded_files_total Files downloaded since the history began.",
    "# TYPE mervo_history_downloaded_files_total counter",
    "mervo_history_downloaded_files_total 500",
    "# HELP mervo_history_uploaded_bytes_total Bytes uploaded since the history began.",
    "# TYPE mervo_history_uploaded_bytes_total counter",
    "mervo_history_uploaded_bytes_total 40960",
    "# HELP mervo_history_downloaded_bytes_total Bytes downloaded since the history began.",
    "# TYPE mervo_history_downloaded_bytes_total counter",
    "mervo_history_downloaded_bytes_total 512000",
    "# HELP mervo_active_users Users who called within the last days, by window.",
    "# TYPE mervo_active_users gauge",
    "mervo_active_users{days=\"7\"} 3",
    "mervo_active_users{days=\"30\"} 8",
    "mervo_active_users{days=\"180\"} 15",
};

TEST(PrometheusTextTest, WithoutAHistoryTheBoardAndTheRun) {
  EXPECT_EQ(prometheusText(boardFigures()), joined(kBoardLines));
}

TEST(PrometheusTextTest, WithAHistoryItsCountersAndActiveUsersFollow) {
  MetricsFigures f = boardFigures();
  f.history = HistoryFigures{.sinceStart = {{Figure::calls, 9000},
                                            {Figure::ulFiles, 40},
                                            {Figure::dlFiles, 500},
                                            {Figure::ulKBytes, 40},
                                            {Figure::dlKBytes, 500},
                                            {Figure::messages, 12}},  // no counter of its own
                             .activeUsers = {3, 8, 15}};
  std::vector<std::string> expected = kBoardLines;
  expected.insert(expected.end(), kHistoryLines.begin(), kHistoryLines.end());
  EXPECT_EQ(prometheusText(f), joined(expected));
}

// Kilobytes become bytes; bytes past 64 bits stand at the limit, not wrapped.
TEST(PrometheusTextTest, FiguresAtTheirLimitsAreWrittenWhole) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  struct Case {
    Figure figure;
    std::int64_t value;
    const char* metric;
    std::string text;
  } cases[] = {
      {Figure::dlKBytes, 0, "mervo_downloaded_bytes", "0"},
      {Figure::dlKBytes, -7, "mervo_downloaded_bytes",
       "-7168"},  // a damaged record can carry negative counts
      {Figure::dlKBytes, kMost / 1024, "mervo_downloaded_bytes", std::to_string(kMost / 1024 * 1024)},
      {Figure::dlKBytes, kMost / 1024 + 1, "mervo_downloaded_bytes", "9223372036854775807"},
      {Figure::ulKBytes, -(kMost / 1024) - 1, "mervo_uploaded_bytes", "-9223372036854775807"},
      {Figure::calls, kMost, "mervo_calls", "9223372036854775807"},
      {Figure::messages, std::numeric_limits<std::int64_t>::min(), "mervo_messages", "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    MetricsFigures f;
    f.totals[c.figure] = c.value;
    const std::string text = prometheusText(f);
    EXPECT_NE(text.find("\n" + std::string(c.metric) + " " + c.text + "\n"), std::string::npos) << text;
  }
}

TEST(PrometheusTextTest, DurationIsInSecondsWithSixDecimals) {
  struct Case {
    std::int64_t microseconds;
    std::string text;
  } cases[] = {
      {0, "0.000000"},
      {1, "0.000001"},
      {999999, "0.999999"},
      {1000000, "1.000000"},
      {3600000042, "3600.000042"},
      {-5, "0.000000"},  // a clock that stepped back is no negative duration
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    MetricsFigures f;
    f.runMicroseconds = c.microseconds;
    EXPECT_NE(prometheusText(f).find("\nmervo_last_run_duration_seconds " + c.text + "\n"),
              std::string::npos);
  }
}

// What the textfile collector and promtool ask of every family, checked on
// the fullest text: HELP then TYPE, once each, before the family's samples;
// samples of two fields (no timestamp); counters, and only they, in _total.
TEST(PrometheusTextTest, EveryFamilyHasOneHelpAndOneTypeBeforeItsSamples) {
  MetricsFigures f = boardFigures();
  f.history = HistoryFigures{};
  const std::string text = prometheusText(f);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\r'), std::string::npos);
  std::map<std::string, std::string> types;
  std::set<std::string> helped;
  std::string current;
  for (const std::string& line : linesOf(text)) {
    SCOPED_TRACE(line);
    std::istringstream words(line);
    std::string first, second, third, more;
    words >> first >> second >> third;
    if (first == "#" && second == "HELP") {
      EXPECT_TRUE(helped.insert(third).second);
      EXPECT_FALSE(types.contains(third));
      EXPECT_EQ(third.rfind("mervo_", 0), 0u);
      current = third;
    } else if (first == "#" && second == "TYPE") {
      EXPECT_EQ(third, current);
      EXPECT_TRUE(types.emplace(third, line.substr(line.rfind(' ') + 1)).second);
    } else {
      EXPECT_TRUE(third.empty()) << "a sample of more than a name and a value";
      const std::string name = first.substr(0, first.find('{'));
      EXPECT_EQ(name, current);
      EXPECT_TRUE(types.contains(name));
      const bool counter = types[name] == "counter";
      EXPECT_EQ(counter, name.ends_with("_total"));
      EXPECT_TRUE(counter || types[name] == "gauge");
    }
  }
  EXPECT_EQ(helped.size(), types.size());
}

}  // namespace
}  // namespace mervo
