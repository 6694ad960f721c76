#pragma once
// The page's figures as one JSON file, for a BBS directory or another tool:
// the statistics, every list of every period with rank, name, figures,
// movement and last-seen time, each period's edges and gains, and what the
// history adds: the calls per day, who has gone quiet, the records. Times
// are RFC 3339 at the board's offset, each with its instant in seconds
// beside it. The manual page describes its fields.

#include <string>

#include "web/web_page.h"
#include "web/web_settings.h"

namespace mervo {

// Raised when a field changes its meaning or goes; new fields may come
// without it.
inline constexpr int kBoardJsonVersion = 2;

// The whole file, UTF-8, the same bytes for the same facts. Names go
// through the settings' code page.
std::string boardJsonBytes(const WebSettings& settings, const WebPageFacts& facts);

}  // namespace mervo
