#include "metrics/run_figures.h"

#include <limits>

namespace mervo {

namespace {

// Tornado counts kilobytes of 1024 bytes.
constexpr std::int64_t kBytesPerKilobyte = 1024;
constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

// Sums of 32-bit fields reach past 64 bits as bytes only for a user file of
// some terabytes; such a total stands at the largest figure, not wrapped.
std::int64_t bytesOf(std::int64_t kilobytes) {
  if (kilobytes > kMost / kBytesPerKilobyte) return kMost;
  if (kilobytes < -(kMost / kBytesPerKilobyte)) return -kMost;
  return kilobytes * kBytesPerKilobyte;
}

}  // namespace

MetricsFigures runFigures(std::int64_t users, const FigureTotals& totals) {
  MetricsFigures figures;
  figures.users = users;
  figures.calls = totals[Figure::calls];
  figures.ulFiles = totals[Figure::ulFiles];
  figures.dlFiles = totals[Figure::dlFiles];
  figures.ulBytes = bytesOf(totals[Figure::ulKBytes]);
  figures.dlBytes = bytesOf(totals[Figure::dlKBytes]);
  figures.messages = totals[Figure::messages];
  return figures;
}

HistoryFigures historyFigures(const BoardHistoryView& view) {
  const FigureTotals& since = view.recordedSinceStart;
  HistoryFigures figures;
  figures.calls = since[Figure::calls];
  figures.ulFiles = since[Figure::ulFiles];
  figures.dlFiles = since[Figure::dlFiles];
  figures.ulBytes = bytesOf(since[Figure::ulKBytes]);
  figures.dlBytes = bytesOf(since[Figure::dlKBytes]);
  figures.activeUsers = view.activeUsers;
  return figures;
}

}  // namespace mervo
