#pragma once
// The seven top-10 lists: the one place that says which lists there are,
// what each ranks, what its files are called and how it is named on every
// screen and page. Everything else indexes this table; a new list is a new
// row here (and its help texts in the script settings editor).
//
// The table is in the order the list files are written. The places that
// show or store the lists in another order say so by one of the order
// arrays below the table.

#include <array>
#include <optional>
#include <string_view>

#include "base/figures.h"

namespace mervo {

enum class TopListKey { topcall, topcps, topdlf, topdlkb, toppost, topulf, topulkb };
inline constexpr int kTopListCount = 7;

struct TopListFacts {
  TopListKey key;
  // "topcall": the list file mervo/topcall.lst.
  std::string_view stem;
  // The display script's settings file.
  std::string_view scriptFile;
  // Ranked by the primary figure, ties broken by the secondary one. A list
  // with a secondary figure writes three lines per entry, the others two,
  // and its script settings file has the two settings of the second number
  // column.
  Figure primary;
  std::optional<Figure> secondary;
  // Among the all-time lists, the callers list has a row for every record,
  // an empty one for a user left out; the others, and a period's lists,
  // only rows for users with a primary figure above 0.
  bool everyRecordHasRow;
  // How the screens and the page name it.
  std::string_view usageLine;    // the usage screen
  std::string_view setupLabel;   // the setup form's flag row
  std::string_view editorName;   // the script settings editor's list pane (16 wide)
  std::string_view editorTitle;  // the script settings editor's title
  std::string_view pageHeading;  // the web page's section
  std::string_view primaryColumn;
  std::string_view secondaryColumn;  // empty without a secondary figure
};

inline constexpr std::array<TopListFacts, kTopListCount> kTopLists = {{
    {TopListKey::topcall, "topcall", "topcall.dat", Figure::calls, std::nullopt, true, "Top 10 Callers List",
     "Top    Callers", "Callers         ", "Setup `Top 10 Callers` Script", "Top 10 Callers", "Calls", ""},
    {TopListKey::topcps, "topcps", "topcps.dat", Figure::cps, std::nullopt, false, "Top Cps List",
     "Top    CPS'ers :)", "CPS             ", "Setup `Top 10 CPS` Script", "Top 10 CPS", "CPS", ""},
    {TopListKey::topdlf, "topdlf", "topdlf.dat", Figure::dlFiles, Figure::dlKBytes, false,
     "Top 10 File DownLoaders List", "Top    DownLoaders (     )", "File DownLoaders",
     "Setup `Top 10 File DownLoaders` Script", "Top 10 File Downloaders", "Files", "KB"},
    {TopListKey::topdlkb, "topdlkb", "topdlkb.dat", Figure::dlKBytes, Figure::dlFiles, false,
     "Top 10 Kb DownLoaders List", "Top    DownLoaders (      )", "Kb DownLoaders  ",
     "Setup `Top 10 Kb DownLoaders` Script", "Top 10 KB Downloaders", "KB", "Files"},
    {TopListKey::toppost, "toppost", "toppost.dat", Figure::messages, std::nullopt, false,
     "Top Message Posters List", "Top    Message Posters", "Posters         ",
     "Setup `Top 10 Posters` Script", "Top 10 Message Posters", "Messages", ""},
    {TopListKey::topulf, "topulf", "topulf.dat", Figure::ulFiles, Figure::ulKBytes, false,
     "Top 10 File UpLoaders List", "Top    UpLoaders (     )", "File UpLoaders  ",
     "Setup `Top 10 File UpLoaders` Script", "Top 10 File Uploaders", "Files", "KB"},
    {TopListKey::topulkb, "topulkb", "topulkb.dat", Figure::ulKBytes, Figure::ulFiles, false,
     "Top 10 Kb UpLoaders List", "Top    UpLoaders (      )", "Kb UpLoaders    ",
     "Setup `Top 10 Kb UpLoaders` Script", "Top 10 KB Uploaders", "KB", "Files"},
}};

constexpr const TopListFacts& topListFacts(TopListKey key) {
  return kTopLists[static_cast<int>(key)];
}

constexpr bool hasSecondary(TopListKey key) {
  return topListFacts(key).secondary.has_value();
}

// The other orders the lists are shown or stored in.
using TopListOrder = std::array<TopListKey, kTopListCount>;

// The table's own order: the order the list files are written.
constexpr TopListOrder keysInTableOrder() {
  TopListOrder keys{};
  for (int i = 0; i < kTopListCount; ++i) keys[i] = kTopLists[i].key;
  return keys;
}
inline constexpr TopListOrder kWriteOrder = keysInTableOrder();

// setup.dat's flag pairs after the statistics pair, the setup form's rows
// below its statistics row, and the order a record is offered to the lists.
inline constexpr TopListOrder kSetupPairOrder = {
    TopListKey::topcall, TopListKey::topdlf,  TopListKey::topdlkb, TopListKey::topulf,
    TopListKey::topulkb, TopListKey::toppost, TopListKey::topcps};
// The usage screen's products after the user list and stat.lst.
inline constexpr TopListOrder kUsageOrder = {TopListKey::topcall, TopListKey::topdlf,  TopListKey::topulf,
                                             TopListKey::topdlkb, TopListKey::topulkb, TopListKey::toppost,
                                             TopListKey::topcps};
// The display scripts' settings files, read and written in this order, and
// the script settings editor's list pane from top to bottom.
inline constexpr TopListOrder kScriptOrder = {TopListKey::topcall, TopListKey::topcps,  TopListKey::topdlf,
                                              TopListKey::topulf,  TopListKey::topdlkb, TopListKey::topulkb,
                                              TopListKey::toppost};

// Where `key` stands in `order`, from 0.
constexpr int positionIn(const TopListOrder& order, TopListKey key) {
  for (int i = 0; i < kTopListCount; ++i) {
    if (order[i] == key) return i;
  }
  return -1;
}

namespace top_lists_detail {
constexpr bool isTableOrder() {
  for (int i = 0; i < kTopListCount; ++i) {
    if (static_cast<int>(kTopLists[i].key) != i) return false;
  }
  return true;
}
constexpr bool isPermutation(const TopListOrder& order) {
  for (const TopListFacts& list : kTopLists) {
    if (positionIn(order, list.key) < 0) return false;
  }
  return true;
}
}  // namespace top_lists_detail

static_assert(top_lists_detail::isTableOrder(), "kTopLists is indexed by TopListKey");
static_assert(top_lists_detail::isPermutation(kSetupPairOrder) &&
              top_lists_detail::isPermutation(kUsageOrder) && top_lists_detail::isPermutation(kScriptOrder));

}  // namespace mervo
