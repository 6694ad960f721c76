#include "metrics/prometheus_text.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace mervo {

namespace {

struct Family {
  std::string_view name;
  std::string_view type;  // "gauge" or "counter"
  std::string_view help;
};

void addFamily(std::string& out, const Family& family) {
  out.append("# HELP ").append(family.name).append(" ").append(family.help).append("\n");
  out.append("# TYPE ").append(family.name).append(" ").append(family.type).append("\n");
}

void addSample(std::string& out, std::string_view name, std::string_view labels, std::string_view value) {
  out.append(name).append(labels).append(" ").append(value).append("\n");
}

void addOne(std::string& out, const Family& family, std::int64_t value) {
  addFamily(out, family);
  addSample(out, family.name, {}, std::to_string(value));
}

// Seconds with their six decimals, from a count of microseconds.
std::string secondsText(std::int64_t microseconds) {
  if (microseconds < 0) microseconds = 0;
  std::string fraction = std::to_string(microseconds % 1000000);
  fraction.insert(0, 6 - fraction.size(), '0');
  return std::to_string(microseconds / 1000000) + "." + fraction;
}

// Tornado counts kilobytes of 1024 bytes; the metrics give base units.
constexpr std::int64_t kBytesPerKilobyte = 1024;
constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

// Sums of 32-bit fields reach past 64 bits as bytes only for a user file of
// some terabytes; such a total stands at the largest figure, not wrapped.
std::int64_t bytesOf(std::int64_t kilobytes) {
  if (kilobytes > kMost / kBytesPerKilobyte) return kMost;
  if (kilobytes < -(kMost / kBytesPerKilobyte)) return -kMost;
  return kilobytes * kBytesPerKilobyte;
}

// A figure of the board as its gauge names it, and as the history's
// counter names what it recorded of it (none for messages).
struct FigureFamily {
  Figure figure;
  bool kilobytes;  // given as bytes
  Family board;
  Family recorded;
};

constexpr FigureFamily kFigureFamilies[] = {
    {Figure::calls,
     false,
     {"mervo_calls", "gauge", "Calls of the users the statistics count."},
     {"mervo_history_calls_total", "counter", "Calls recorded since the history began."}},
    {Figure::ulFiles,
     false,
     {"mervo_uploaded_files", "gauge", "Files uploaded by the users the statistics count."},
     {"mervo_history_uploaded_files_total", "counter", "Files uploaded since the history began."}},
    {Figure::dlFiles,
     false,
     {"mervo_downloaded_files", "gauge", "Files downloaded by the users the statistics count."},
     {"mervo_history_downloaded_files_total", "counter", "Files downloaded since the history began."}},
    {Figure::ulKBytes,
     true,
     {"mervo_uploaded_bytes", "gauge", "Bytes uploaded by the users the statistics count."},
     {"mervo_history_uploaded_bytes_total", "counter", "Bytes uploaded since the history began."}},
    {Figure::dlKBytes,
     true,
     {"mervo_downloaded_bytes", "gauge", "Bytes downloaded by the users the statistics count."},
     {"mervo_history_downloaded_bytes_total", "counter", "Bytes downloaded since the history began."}},
    {Figure::messages,
     false,
     {"mervo_messages", "gauge", "Messages posted by the users the statistics count."},
     {}},
};

std::int64_t valueOf(const FigureFamily& family, const FigureTotals& totals) {
  const std::int64_t value = totals[family.figure];
  return family.kilobytes ? bytesOf(value) : value;
}

// The board as the run found it: users come and go, so these fall too.
void addBoard(std::string& out, const MetricsFigures& f) {
  addOne(out, {"mervo_users", "gauge", "Users listed in users.tor."}, f.users);
  for (const FigureFamily& family : kFigureFamilies) addOne(out, family.board, valueOf(family, f.totals));
}

void addRun(std::string& out, const MetricsFigures& f) {
  addOne(out,
         {"mervo_last_run_timestamp_seconds", "gauge",
          "When the last list run that wrote these figures started, in seconds since the epoch."},
         f.runStartSeconds);
  const Family duration{"mervo_last_run_duration_seconds", "gauge",
                        "How long the last list run that wrote these figures took."};
  addFamily(out, duration);
  addSample(out, duration.name, {}, secondsText(f.runMicroseconds));
}

void addHistory(std::string& out, const HistoryFigures& h) {
  for (const FigureFamily& family : kFigureFamilies) {
    if (!family.recorded.name.empty()) addOne(out, family.recorded, valueOf(family, h.sinceStart));
  }
  const Family active{"mervo_active_users", "gauge", "Users who called within the last days, by window."};
  addFamily(out, active);
  for (std::size_t i = 0; i < kActiveWindows.size(); ++i) {
    addSample(out, active.name, "{days=\"" + std::to_string(kActiveWindows[i]) + "\"}",
              std::to_string(h.activeUsers[i]));
  }
}

}  // namespace

std::string prometheusText(const MetricsFigures& figures) {
  std::string out;
  addBoard(out, figures);
  addRun(out, figures);
  if (figures.history) addHistory(out, *figures.history);
  return out;
}

}  // namespace mervo
