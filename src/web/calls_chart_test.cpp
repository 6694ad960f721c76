#include "web/calls_chart.h"

#include <gtest/gtest.h>

#include <limits>

namespace mervo {
namespace {

// The limit of four steps settles the step: 17 needs 5, as four steps of 2 reach only 8, and 20 is
// then the first multiple to cover it. For the largest int64 a second step of 5e18 would overflow,
// so the top is that value itself.
TEST(CallsChartTest, ScaleReachesTheLargestDayInFewRoundSteps) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t largest, step, top;
  } cases[] = {
      {0, 1, 1},
      {-3, 1, 1},
      {1, 1, 1},
      {4, 1, 4},
      {5, 2, 6},
      {8, 2, 8},
      {9, 5, 10},
      {17, 5, 20},
      {21, 10, 30},
      {100, 50, 100},
      {101, 50, 150},
      {1234567, 500000, 1500000},
      {4000000000, 1000000000, 4000000000},
      {kMost, 5000000000000000000, kMost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.largest);
    const ChartScale scale = chartScale(c.largest);
    EXPECT_EQ(scale.step, c.step);
    EXPECT_EQ(scale.top, c.top);
    EXPECT_GE(scale.top, c.largest);
    EXPECT_LE(scale.top / scale.step, 4);
  }
}

// The drawing's numbers: attribute `name` of every `element` (its tag and
// the attributes it starts with), so that a test can hold bars against the
// axis.
std::vector<double> attributes(const std::string& svg, const std::string& element, const std::string& name) {
  // The space after the element keeps a longer tag name from matching, and the one before the name
  // keeps x from matching inside rx. The + 3 skips that space, the equals sign and the opening
  // quote; std::stod stops at the closing one. Elements without the attribute add nothing.
  std::vector<double> values;
  for (auto at = svg.find("<" + element + " "); at != std::string::npos;
       at = svg.find("<" + element + " ", at + 1)) {
    const std::string tag = svg.substr(at, svg.find('>', at) - at);
    const auto value = tag.find(" " + name + "=\"");
    if (value != std::string::npos) values.push_back(std::stod(tag.substr(value + name.size() + 3)));
  }
  return values;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(CallsChartTest, NoDaysGiveWordsInsteadOfAChart) {
  EXPECT_EQ(callsChartHtml({}), "<p class=\"none\">No calls counted yet.</p>\n");
}

TEST(CallsChartTest, EveryDayIsABarInsideTheFrameWithLabelledAxes) {
  struct Case {
    const char* name;
    std::vector<DailyCalls> days;
  };
  std::vector<DailyCalls> month;
  for (int i = 0; i < 30; ++i) month.push_back({LocalDate{2026, 12, 10 + i % 20}, (i * 7) % 40, false});
  std::vector<DailyCalls> big = month;
  big[3].calls = std::numeric_limits<std::int64_t>::max();
  big[4].calls = 4000000000;
  // The history began on the 11th day, and a gap between runs was spread.
  std::vector<DailyCalls> began = month;
  for (int i = 0; i < 10; ++i) began[static_cast<std::size_t>(i)].calls.reset();
  for (int i = 14; i < 17; ++i) began[static_cast<std::size_t>(i)].estimated = true;
  std::vector<DailyCalls> none = month;
  for (DailyCalls& day : none) day.calls.reset();
  const Case cases[] = {
      {"one day", {{LocalDate{2026, 12, 24}, 3, false}}},
      {"one quiet day", {{LocalDate{2026, 12, 24}, 0, false}}},
      {"a month", month},
      {"a month with huge days", big},
      {"a month the history began in, with a gap", began},
      {"days all before the history", none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string svg = callsChartHtml(c.days);
    EXPECT_EQ(svg.rfind("<svg class=\"chart\" viewBox=\"0 0 320 180\" role=\"img\"", 0), 0u) << svg;
    EXPECT_EQ(count(svg, "<rect "), c.days.size());
    EXPECT_NE(svg.find(">Calls</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Day (month-day)</text>"), std::string::npos);
    const std::string name =
        "Calls per day, the last " + std::to_string(c.days.size()) + (c.days.size() == 1 ? " day" : " days");
    EXPECT_NE(
        svg.find("aria-label=\"" + name + "\" aria-describedby=\"chart-desc\">\n<title>" + name + "</title>"),
        std::string::npos);
    EXPECT_EQ(svg.find("<script"), std::string::npos);
    // The last day is always named under its bar.
    EXPECT_NE(svg.find(">" + isoDate(c.days.back().date).substr(5) + "</text>"), std::string::npos);

    const auto xs = attributes(svg, "rect", "x"), ys = attributes(svg, "rect", "y");
    const auto widths = attributes(svg, "rect", "width"), heights = attributes(svg, "rect", "height");
    ASSERT_EQ(xs.size(), c.days.size());
    const double base = attributes(svg, "line class=\"base\"", "y1").at(0);
    double tallest = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_GT(xs[i], 20);
      EXPECT_LE(xs[i] + widths[i], 320);
      EXPECT_GE(ys[i], 9.9);
      EXPECT_NEAR(ys[i] + heights[i], base, 0.11);
      EXPECT_EQ(heights[i] > 0, c.days[i].calls.value_or(0) > 0);
      if (i > 0) {
        EXPECT_GT(xs[i], xs[i - 1]);
      }
      tallest = std::max(tallest, heights[i]);
    }
    // Only the value axis' top reaches the top of the frame.
    for (double tick : attributes(svg, "line class=\"grid\"", "y1")) EXPECT_GE(tick, 9.9);
    for (double x : attributes(svg, "text class=\"tick\"", "x")) {
      EXPECT_GE(x, 0);
      EXPECT_LE(x, 320);
    }
  }
}

TEST(CallsChartTest, BarsStandInProportionToTheirDays) {
  const std::string svg = callsChartHtml({{LocalDate{2026, 12, 22}, 40, false},
                                          {LocalDate{2026, 12, 23}, 10, false},
                                          {LocalDate{2026, 12, 24}, 20, false}});
  const auto heights = attributes(svg, "rect", "height");
  ASSERT_EQ(heights.size(), 3u);
  EXPECT_NEAR(heights[1] * 4, heights[0], 0.3);
  EXPECT_NEAR(heights[2] * 2, heights[0], 0.3);
  EXPECT_NE(svg.find("<title>2026-12-23: 10 calls</title>"), std::string::npos);
  EXPECT_NE(svg.find("70 calls from 2026-12-22 to 2026-12-24; the busiest day 2026-12-22 with 40."),
            std::string::npos);
  for (const char* tick : {">0</text>", ">10</text>", ">20</text>", ">30</text>", ">40</text>"})
    EXPECT_NE(svg.find(tick), std::string::npos) << tick;
}

// The `<rect ...><title>...</title></rect>` of each day.
std::vector<std::string> barsOf(const std::string& svg) {
  std::vector<std::string> bars;
  for (auto at = svg.find("<rect "); at != std::string::npos; at = svg.find("<rect ", at + 1)) {
    const std::string tag = svg.substr(at, svg.find("</rect>", at) - at);
    const auto shownClass = tag.find(" class=\"");
    const std::string kind = shownClass < tag.find('>')
                                 ? tag.substr(shownClass + 8, tag.find('"', shownClass + 8) - shownClass - 8)
                                 : "";
    bars.push_back(kind + "|" +
                   tag.substr(tag.find("<title>") + 7, tag.find("</title>") - tag.find("<title>") - 7));
  }
  return bars;
}

TEST(CallsChartTest, EstimatedDaysArePaleAndDaysBeforeTheHistoryHaveNoBarAndBothSaySo) {
  const std::vector<DailyCalls> days = {{LocalDate{2026, 12, 1}, std::nullopt, false},
                                        {LocalDate{2026, 12, 2}, std::nullopt, true},
                                        {LocalDate{2026, 12, 3}, 1, false},
                                        {LocalDate{2026, 12, 4}, 13, true},
                                        {LocalDate{2026, 12, 5}, 1, true},
                                        {LocalDate{2026, 12, 6}, 0, true},
                                        {LocalDate{2026, 12, 7}, 1200, false}};
  const std::string svg = callsChartHtml(days);
  EXPECT_EQ(
      barsOf(svg),
      (std::vector<std::string>{
          "before|2026-12-01: before the history began", "before|2026-12-02: before the history began",
          "|2026-12-03: 1 call", "est|2026-12-04: about 13 calls (spread over a gap between runs)",
          "est|2026-12-05: about 1 call (spread over a gap between runs)",
          "est|2026-12-06: about 0 calls (spread over a gap between runs)", "|2026-12-07: 1,200 calls"}));
  const auto heights = attributes(svg, "rect", "height");
  EXPECT_EQ(heights[0], 0);
  EXPECT_EQ(heights[1], 0);
  EXPECT_GT(heights[3], heights[4]);
  EXPECT_NE(
      svg.find(
          "<desc id=\"chart-desc\">1,215 calls from 2026-12-03 to 2026-12-07; the busiest day 2026-12-07 "
          "with 1,200. The history began on 2026-12-03. Some days are spread over a gap between "
          "runs.</desc>"),
      std::string::npos);
  EXPECT_NE(svg.find("</svg>\n<p class=\"legend\"><svg class=\"key\""), std::string::npos);
  EXPECT_NE(svg.find("Paler bars: calls spread over a gap between runs, in proportion to the time. No bars "
                     "before 2026-12-03, when the history began.</p>\n"),
            std::string::npos);
}

TEST(CallsChartTest, LegendOnlyForWhatTheChartHas) {
  struct Case {
    const char* name;
    std::vector<DailyCalls> days;
    std::string legend;
  } cases[] = {
      {"counted days alone", {{LocalDate{2026, 12, 24}, 3, false}, {LocalDate{2026, 12, 25}, 4, false}}, ""},
      {"an estimate",
       {{LocalDate{2026, 12, 24}, 3, true}, {LocalDate{2026, 12, 25}, 4, false}},
       "Paler bars: calls spread over a gap between runs, in proportion to the time.</p>"},
      {"a day before the history",
       {{LocalDate{2026, 12, 24}, std::nullopt, false}, {LocalDate{2026, 12, 25}, 4, false}},
       "No bars before 2026-12-25, when the history began.</p>"},
      {"no day counted",
       {{LocalDate{2026, 12, 24}, std::nullopt, false}, {LocalDate{2026, 12, 25}, std::nullopt, false}},
       "No bars: the history began after these days.</p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string html = callsChartHtml(c.days);
    const auto legend = html.find("<p class=\"legend\">");
    if (c.legend.empty()) {
      EXPECT_EQ(legend, std::string::npos);
      continue;
    }
    ASSERT_NE(legend, std::string::npos);
    EXPECT_TRUE(html.ends_with(c.legend + "\n")) << html.substr(legend);
  }
}

}  // namespace
}  // namespace mervo
