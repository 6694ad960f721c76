#pragma once
// How the page and its JSON copy name what they show: the seven lists,
// the statistics' figures and the periods, each said once for both.

#include <cstddef>
#include <iterator>
#include <string_view>

#include "lists/top_tables.h"

namespace mervo {

struct ListFace {
  PairKey key;
  const char* id;
  const char* heading;
  const char* primary;
  const char* secondary;  // three-column lists only
};

// In the order of the list files.
inline constexpr ListFace kListFaces[] = {
    {PairKey::topcall, "topcall", "Top 10 Callers", "Calls", nullptr},
    {PairKey::topcps, "topcps", "Top 10 CPS", "CPS", nullptr},
    {PairKey::topdlf, "topdlf", "Top 10 File Downloaders", "Files", "KB"},
    {PairKey::topdlkb, "topdlkb", "Top 10 KB Downloaders", "KB", "Files"},
    {PairKey::toppost, "toppost", "Top 10 Message Posters", "Messages", nullptr},
    {PairKey::topulf, "topulf", "Top 10 File Uploaders", "Files", "KB"},
    {PairKey::topulkb, "topulkb", "Top 10 KB Uploaders", "KB", "Files"},
};

constexpr bool listFacesInFileOrder() {
  for (std::size_t i = 0; i < kTopListOrder.size(); ++i) {
    if (kListFaces[i].key != kTopListOrder[i]) return false;
  }
  return std::size(kListFaces) == kTopListOrder.size();
}
static_assert(listFacesInFileOrder());

struct Figure {
  const char* label;  // the statistics section's own words
  const char* key;    // the JSON copy's name for it
  std::size_t index;  // into the numbers of stat.lst
};

// The average password length stays off a public page (and its copy): it
// only helps someone guessing passwords.
inline constexpr Figure kTotals[] = {{"Users", "users", 0},
                                     {"Calls", "calls", 1},
                                     {"Files UpLoaded", "filesUploaded", 2},
                                     {"Files DownLoaded", "filesDownloaded", 3},
                                     {"KBytes UpLoaded", "kbytesUploaded", 4},
                                     {"KBytes DownLoaded", "kbytesDownloaded", 5}};
inline constexpr Figure kAverages[] = {{"Calls", "calls", 6},
                                       {"Files UpLoaded", "filesUploaded", 7},
                                       {"Files DownLoaded", "filesDownloaded", 8},
                                       {"KBytes UpLoaded", "kbytesUploaded", 9},
                                       {"KBytes DownLoaded", "kbytesDownloaded", 10},
                                       {"Access Level", "accessLevel", 11},
                                       {"Messages Posted", "messagesPosted", 13},
                                       {"Average Cps", "cps", 14}};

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
