#pragma once
// The seven lists of each period on the page, and the switch between the
// periods that needs no script: radio buttons, their labels, and a rule
// per period that shows its lists.

#include <string>
#include <vector>

#include "base/local_calendar.h"
#include "web/code_page.h"
#include "web/shown_lists.h"

namespace mervo {

struct ListsMarkup {
  bool marks = false;  // a column for each entry's movement
  BoardMoment now;     // the run's time, for the periods' edges
};

// One period alone, or every period behind the switch when there are more.
std::string periodListsHtml(const std::vector<ShownPeriod>& periods, const ListsMarkup& markup,
                            const CodePage& codePage);

// The style rules the switch needs for these periods; "" for one period.
std::string periodSwitchStyle(const std::vector<ShownPeriod>& periods);

}  // namespace mervo
