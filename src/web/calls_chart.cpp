#include "web/calls_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "history/calendar_days.h"
#include "web/html_text.h"
#include "web/moment_text.h"

namespace mervo {

namespace {

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
// The number of steps aimed at; rounding the step up can leave fewer, as 9 calls give two steps of
// 5.
constexpr int kTicks = 4;

// The drawing, in the units of the viewBox: about one unit a pixel on a
// phone, so that the labels stay legible there.
constexpr double kWidth = 320;
constexpr double kHeight = 180;
constexpr double kTop = 10;
constexpr double kRight = 16;       // half the last day's label
constexpr double kBottom = 36;      // day labels and the axis title
constexpr double kCharWidth = 6.2;  // of the 10-unit monospace labels
constexpr double kSliver = 0.5;

// The smallest 1, 2 or 5 times a power of ten that is at least `rough`.
std::int64_t niceStep(std::int64_t rough) {
  // Tries 1, 2, 5, 10, 20, 50 and so on: a rough step of 30 gives 50.
  for (std::int64_t power = 1;; power *= 10) {
    for (std::int64_t factor : {1, 2, 5}) {
      // The division comes before the product, since a signed overflow would be undefined.
      if (power <= kMost / factor && power * factor >= rough) return power * factor;
    }
    if (power > kMost / 10) return kMost;
  }
}

std::string unit(double value) {
  return tenthsText(std::lround(value * 10));
}

struct Frame {
  double left;
  double plotWidth;
  double plotHeight;
};

// Labels grow with their value, so the top one is the widest. For a top of 100 the left margin is
// 22 + 3 * 6.2 = 40.6, which leaves a plot of 263.4 by 134.
Frame frameFor(const ChartScale& scale) {
  const std::size_t widest = groupedNumber(scale.top).size();
  const double left = 22 + kCharWidth * static_cast<double>(widest);
  return {left, kWidth - left - kRight, kHeight - kTop - kBottom};
}

void valueAxis(std::string& out, const ChartScale& scale, const Frame& frame) {
  const std::int64_t steps = scale.top / scale.step;
  for (std::int64_t tick = 0; tick <= steps; ++tick) {
    const std::int64_t value = scale.step * tick;
    // In SVG y grows downward, so the value is taken off the bottom edge. With a top of 100, the
    // value 50 lands at 10 + 134 - 67 = 77.
    const double y = kTop + frame.plotHeight -
                     frame.plotHeight * static_cast<double>(value) / static_cast<double>(scale.top);
    out += "<line class=\"grid\" x1=\"" + unit(frame.left) + "\" x2=\"" + unit(kWidth - kRight) + "\" y1=\"" +
           unit(y) + "\" y2=\"" + unit(y) + "\"/>";
    out += "<text class=\"tick\" x=\"" + unit(frame.left - 4) + "\" y=\"" + unit(y + 3.5) +
           "\" text-anchor=\"end\">" + groupedNumber(value) + "</text>\n";
  }
  const double middle = kTop + frame.plotHeight / 2;
  out += "<text class=\"axis\" x=\"12\" y=\"" + unit(middle) +
         "\" text-anchor=\"middle\" transform=\"rotate(-90 12 " + unit(middle) + ")\">Calls</text>\n";
}

// The count drawn for a day; a day before the history began draws none.
std::int64_t drawnCalls(const DailyCalls& day) {
  return day.calls.value_or(0);
}

// What a screen reader hears of a day's bar.
std::string dayWords(const DailyCalls& day) {
  const std::string date = isoDate(day.date);
  if (!day.calls) return date + ": before the history began";
  const std::string calls = groupedNumber(*day.calls) + (*day.calls == 1 ? " call" : " calls");
  return day.estimated ? date + ": about " + calls + " (spread over a gap between runs)"
                       : date + ": " + calls;
}

void bars(std::string& out, const std::vector<DailyCalls>& days, const ChartScale& scale,
          const Frame& frame) {
  const double slot = frame.plotWidth / static_cast<double>(days.size());
  const double base = kTop + frame.plotHeight;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const DailyCalls& day = days[i];
    // A day with calls keeps a sliver beside a far busier one: it is not a
    // day without calls.
    const double height = drawnCalls(day) <= 0
                              ? 0
                              : std::max(kSliver, frame.plotHeight * static_cast<double>(drawnCalls(day)) /
                                                      static_cast<double>(scale.top));
    const double x = frame.left + slot * static_cast<double>(i);
    out += std::string("<rect") +
           (!day.calls      ? " class=\"before\""
            : day.estimated ? " class=\"est\""
                            : "") +
           " x=\"" + unit(x + slot * 0.15) + "\" y=\"" + unit(base - height) + "\" width=\"" +
           unit(slot * 0.7) + "\" height=\"" + unit(height) + "\"><title>" + escapeHtml(dayWords(day)) +
           "</title></rect>\n";
    // The last day and every seventh before it: a week apart, whatever the
    // weekday.
    if ((days.size() - 1 - i) % 7 == 0) {
      out += "<text class=\"tick\" x=\"" + unit(x + slot / 2) + "\" y=\"" + unit(base + 13) +
             "\" text-anchor=\"middle\">" + monthDayText(day.date) + "</text>\n";
    }
  }
  out += "<line class=\"base\" x1=\"" + unit(frame.left) + "\" x2=\"" + unit(kWidth - kRight) + "\" y1=\"" +
         unit(base) + "\" y2=\"" + unit(base) + "\"/>\n";
  out += "<text class=\"axis\" x=\"" + unit(frame.left + frame.plotWidth / 2) + "\" y=\"" +
         unit(kHeight - 4) + "\" text-anchor=\"middle\">Day (month-day)</text>\n";
}

// The first day the history counted, if any.
const DailyCalls* firstCounted(const std::vector<DailyCalls>& days) {
  for (const DailyCalls& day : days) {
    if (day.calls) return &day;
  }
  return nullptr;
}

bool anyEstimated(const std::vector<DailyCalls>& days) {
  return std::any_of(days.begin(), days.end(),
                     [](const DailyCalls& day) { return day.calls && day.estimated; });
}

std::string description(const std::vector<DailyCalls>& days) {
  const DailyCalls* first = firstCounted(days);
  if (!first) return "No day counted yet: the history began after " + isoDate(days.back().date) + ".";
  std::int64_t total = 0;
  const DailyCalls* busiest = first;
  for (const DailyCalls& day : days) {
    total = drawnCalls(day) > kMost - total ? kMost : total + std::max<std::int64_t>(drawnCalls(day), 0);
    if (drawnCalls(day) > drawnCalls(*busiest)) busiest = &day;
  }
  std::string words = groupedNumber(total) + " calls from " + isoDate(first->date) + " to " +
                      isoDate(days.back().date) + "; the busiest day " + isoDate(busiest->date) + " with " +
                      groupedNumber(drawnCalls(*busiest)) + ".";
  if (first != &days.front()) words += " The history began on " + isoDate(first->date) + ".";
  if (anyEstimated(days)) words += " Some days are spread over a gap between runs.";
  return words;
}

// Under the chart, what its paler bars and a stretch without bars mean.
std::string legend(const std::vector<DailyCalls>& days) {
  std::string words;
  if (anyEstimated(days)) {
    words +=
        "<svg class=\"key\" viewBox=\"0 0 10 10\" aria-hidden=\"true\"><path d=\"M1 1h8v8H1z\"/>"
        "</svg>Paler bars: calls spread over a gap between "
        "runs, in proportion to the time.";
  }
  const DailyCalls* first = firstCounted(days);
  if (first != &days.front()) {
    if (!words.empty()) words += " ";
    words += first ? "No bars before " + isoDate(first->date) + ", when the history began."
                   : std::string("No bars: the history began after these days.");
  }
  return words.empty() ? words : "<p class=\"legend\">" + words + "</p>\n";
}

}  // namespace

ChartScale chartScale(std::int64_t largest) {
  // A top of 1 for a chart without calls keeps the divisions by scale.top from dividing by zero.
  if (largest <= 0) return {1, 1};
  // Rounds up without adding to largest first, which could overflow. For 9 calls: rough 3, step 5,
  // 2 steps, top 10.
  const std::int64_t rough = largest / kTicks + (largest % kTicks ? 1 : 0);
  const std::int64_t step = niceStep(rough);
  const std::int64_t steps = largest / step + (largest % step ? 1 : 0);
  return {step, step > kMost / steps ? kMost : step * steps};
}

std::string callsChartHtml(const std::vector<DailyCalls>& days) {
  if (days.empty()) return "<p class=\"none\">No calls counted yet.</p>\n";
  std::int64_t largest = 0;
  for (const DailyCalls& day : days) largest = std::max(largest, drawnCalls(day));
  const ChartScale scale = chartScale(largest);
  const Frame frame = frameFor(scale);
  const std::string name =
      "Calls per day, the last " + std::to_string(days.size()) + (days.size() == 1 ? " day" : " days");
  std::string out = "<svg class=\"chart\" viewBox=\"0 0 " + unit(kWidth) + " " + unit(kHeight) +
                    "\" role=\"img\" aria-label=\"" + name + "\" aria-describedby=\"chart-desc\">\n<title>" +
                    name + "</title>\n<desc id=\"chart-desc\">" + escapeHtml(description(days)) + "</desc>\n";
  valueAxis(out, scale, frame);
  bars(out, days, scale, frame);
  out += "</svg>\n" + legend(days);
  return out;
}

}  // namespace mervo
