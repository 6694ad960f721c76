#pragma once
// The web page of one list run: the title, when it was made, the
// statistics' figures and the seven top-10 lists with a bar chart each, as
// one HTML5 file with its style inside and nothing to fetch.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "history/board_history_view.h"
#include "lists/statistics.h"
#include "lists/top_tables.h"
#include "web/web_settings.h"

namespace mervo {

struct WebPageFacts {
  StatFigures figures{};
  const TopTables* tables = nullptr;
  // When the lists were made, at the board's offset then. None: not shown.
  std::optional<BoardMoment> madeAt;
  // The board's history, when mervo.ini asks for one and the run is
  // recorded: every period asked for with its edges and each entry's
  // movement, the calls per day, the active and the quiet callers, the
  // records. None: all time only, from `tables`, as it stands.
  const BoardHistoryView* history = nullptr;
};

// The page's title as UTF-8 (not yet escaped): mervo.ini's, or a plain one.
std::string webPageTitle(const WebSettings& settings);

// The whole page, UTF-8. Names go through the settings' code page and are
// escaped; only names and numbers that the list files, the statistics and
// the history publish appear. With a history that has periods besides all
// time, a switch between them that needs no script, each period with when
// it began and the run it counts from; with a history, each entry's
// movement, the active callers, the calls per day with the records under
// them, and who has gone quiet.
std::string webPageBytes(const WebSettings& settings, const WebPageFacts& facts);

}  // namespace mervo
