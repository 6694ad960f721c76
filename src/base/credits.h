#pragma once
// Who made the program and how to reach them: one place for the usage
// screen, the error trap and the closing screen.

#include <string_view>

namespace mervo {

inline constexpr std::string_view kProductName = "Pelvane";
inline constexpr std::string_view kVersionText = "1.00";

// A FidoNet node address. Kept short so that the error trap's general
// message still fits on one 80-column row.
inline constexpr std::string_view kAuthorContact = "2:463/59.37";

// Line 4 of the usage screen, after its two blanks.
inline constexpr std::string_view kAuthorCredit = "Copyright (C) 1997-2026 The MERVO Developers";

// The closing screen's two credits: the gap between its hyphens holds 15
// characters, the line below 36.
inline constexpr std::string_view kAuthorTown = "Kyiv, Ukraine";
inline constexpr std::string_view kClosingCredit = "(C) 1997-2026 MERVO Team 2:463/59.37";

static_assert(kAuthorTown.size() <= 15);
static_assert(kClosingCredit.size() <= 36);
static_assert(kClosingCredit.find(kAuthorContact) != std::string_view::npos);

}  // namespace mervo
