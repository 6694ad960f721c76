#include "metrics/prometheus_text.h"

#include <cstddef>
#include <cstdint>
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

// The board as the run found it: users come and go, so these fall too.
void addBoard(std::string& out, const MetricsFigures& f) {
  addOne(out, {"mervo_users", "gauge", "Users listed in users.tor."}, f.users);
  addOne(out, {"mervo_calls", "gauge", "Calls of the users the statistics count."}, f.calls);
  addOne(out, {"mervo_uploaded_files", "gauge", "Files uploaded by the users the statistics count."},
         f.ulFiles);
  addOne(out, {"mervo_downloaded_files", "gauge", "Files downloaded by the users the statistics count."},
         f.dlFiles);
  addOne(out, {"mervo_uploaded_bytes", "gauge", "Bytes uploaded by the users the statistics count."},
         f.ulBytes);
  addOne(out, {"mervo_downloaded_bytes", "gauge", "Bytes downloaded by the users the statistics count."},
         f.dlBytes);
  addOne(out, {"mervo_messages", "gauge", "Messages posted by the users the statistics count."}, f.messages);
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
  addOne(out, {"mervo_history_calls_total", "counter", "Calls recorded since the history began."}, h.calls);
  addOne(out, {"mervo_history_uploaded_files_total", "counter", "Files uploaded since the history began."},
         h.ulFiles);
  addOne(out,
         {"mervo_history_downloaded_files_total", "counter", "Files downloaded since the history began."},
         h.dlFiles);
  addOne(out, {"mervo_history_uploaded_bytes_total", "counter", "Bytes uploaded since the history began."},
         h.ulBytes);
  addOne(out,
         {"mervo_history_downloaded_bytes_total", "counter", "Bytes downloaded since the history began."},
         h.dlBytes);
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
