#include "history/board_records.h"

#include "history/calendar_days.h"

namespace mervo {

namespace {

// Adds `calls` to the running total of the period that starts on `date`,
// which starts again when the period is another.
const RecordMark& runningTotal(std::optional<RecordMark>& total, const LocalDate& date, std::int64_t calls) {
  if (!total || total->date != date) total = RecordMark{0, date, ""};
  total->value += calls;
  return *total;
}

bool beats(const RecordMark& mark, const std::optional<RecordMark>& record) {
  return mark.value > 0 && (!record || mark.value > record->value);
}

bool setIfBeaten(std::optional<RecordMark>& record, const RecordMark& mark) {
  if (!beats(mark, record)) return false;
  record = mark;
  return true;
}

std::optional<BoardRecord> shown(const std::optional<RecordMark>& mark, bool setNow) {
  if (!mark) return std::nullopt;
  return BoardRecord{mark->value, mark->date, mark->name, setNow};
}

}  // namespace

bool callsCountForRecords(std::optional<std::int64_t> previousRun, std::int64_t time) {
  return previousRun && time - *previousRun <= kSecondsPerDay;
}

RecordsSet addRecordedCalls(RecordBook& book, const RecordedCalls& run) {
  RecordsSet set;
  set.day = setIfBeaten(book.bestDay, runningTotal(book.thisDay, run.day, run.calls));
  set.week = setIfBeaten(book.bestWeek, runningTotal(book.thisWeek, run.weekStart, run.calls));
  set.month = setIfBeaten(book.bestMonth, runningTotal(book.thisMonth, run.monthStart, run.calls));
  if (run.dayLeader) set.holder = setIfBeaten(book.dayHolder, *run.dayLeader);
  return set;
}

BoardRecords recordsOf(const RecordBook& book, const RecordsSet& setNow) {
  return {shown(book.bestDay, setNow.day), shown(book.bestWeek, setNow.week),
          shown(book.bestMonth, setNow.month), shown(book.dayHolder, setNow.holder)};
}

}  // namespace mervo
