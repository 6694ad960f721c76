#pragma once
// A board moment as the page and its JSON copy write it: the local time at
// the board's offset then, as RFC 3339 or in the page's older form, its
// local date, and a short form for the eye. The civil date comes from
// std::chrono, never from the OS: the moment carries its offset.

#include <string>

#include "base/local_calendar.h"

namespace mervo {

// How the offset from UTC is written: "+01:00" (RFC 3339) or "+0100".
enum class OffsetForm { Colon, Plain };

// "2027-03-08T23:55:00+01:00"; `between` stands between the date and the
// time, `offset` says how the offset is written. An offset with seconds
// (only some zones' times before 1970 have one) is cut to whole minutes and
// the local time follows it, so that the text still names the very instant.
std::string dateTimeText(const BoardMoment& moment, char between = 'T',
                         OffsetForm offset = OffsetForm::Colon);

// The same with the RFC 3339 defaults, for the JSON copy.
inline std::string rfc3339(const BoardMoment& moment) {
  return dateTimeText(moment);
}

// The local date the moment falls on, at its own offset.
LocalDate localDateOf(const BoardMoment& moment);

// "Mon 21 Dec 00:00" for the page, with the year ("Mon 21 Dec 2025 00:00")
// when it is not the year of `now`.
std::string shortMomentText(const BoardMoment& moment, const BoardMoment& now);

// "December 2026", and "2026-12" as HTML writes a month.
std::string monthText(const LocalDate& date);
std::string isoMonth(const LocalDate& date);

// "12-24": the month and day, enough under the chart.
std::string monthDayText(const LocalDate& date);

}  // namespace mervo
