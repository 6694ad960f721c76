#pragma once
// How the page and its JSON copy name what they show besides the seven
// lists (base/top_lists.h names those): the statistics' figures and the
// periods, each said once for both.

#include <string_view>

#include "base/figures.h"
#include "lists/statistics.h"

namespace mervo {

struct StatFace {
  const char* label;  // the statistics section's own words
  const char* key;    // the JSON copy's name for it
  StatFigure figure;
};

// The average password length stays off a public page (and its copy): it
// only helps someone guessing passwords.
inline constexpr StatFace kTotals[] = {{"Users", "users", StatFigure::users},
                                       {"Calls", "calls", StatFigure::calls},
                                       {"Files UpLoaded", "filesUploaded", StatFigure::ulFiles},
                                       {"Files DownLoaded", "filesDownloaded", StatFigure::dlFiles},
                                       {"KBytes UpLoaded", "kbytesUploaded", StatFigure::ulKBytes},
                                       {"KBytes DownLoaded", "kbytesDownloaded", StatFigure::dlKBytes}};
inline constexpr StatFace kAverages[] = {
    {"Calls", "calls", StatFigure::averageCalls},
    {"Files UpLoaded", "filesUploaded", StatFigure::averageUlFiles},
    {"Files DownLoaded", "filesDownloaded", StatFigure::averageDlFiles},
    {"KBytes UpLoaded", "kbytesUploaded", StatFigure::averageUlKBytes},
    {"KBytes DownLoaded", "kbytesDownloaded", StatFigure::averageDlKBytes},
    {"Access Level", "accessLevel", StatFigure::averageAccess},
    {"Messages Posted", "messagesPosted", StatFigure::averageMessages},
    {"Average Cps", "cps", StatFigure::averageCps}};

// What a period gained: the JSON copy keys it as the totals do (the
// messages as the averages name them), the page says it in few words. The
// CPS is no total.
struct GainFace {
  const char* key;
  const char* words;
  Figure figure;
};
inline constexpr GainFace kGains[] = {{"calls", "calls", Figure::calls},
                                      {"filesUploaded", "files up", Figure::ulFiles},
                                      {"filesDownloaded", "files down", Figure::dlFiles},
                                      {"kbytesUploaded", "KBytes up", Figure::ulKBytes},
                                      {"kbytesDownloaded", "KBytes down", Figure::dlKBytes},
                                      {"messagesPosted", "messages", Figure::messages}};

struct PeriodFace {
  const char* key;  // as the history names the period
  const char* label;
};

inline constexpr PeriodFace kPeriodFaces[] = {{"all", "All time"},
                                              {"day", "Today"},
                                              {"week", "This week"},
                                              {"month", "This month"},
                                              {"year", "This year"}};

// The words for a period key; the key itself for one the page does not know.
inline std::string_view periodLabel(std::string_view key) {
  for (const PeriodFace& face : kPeriodFaces) {
    if (key == face.key) return face.label;
  }
  return key;
}

}  // namespace mervo
