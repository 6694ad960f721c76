#pragma once
// Who made the program and how to reach them: the one place for the usage
// screen, the error trap, the closing screen and the users.lst footer. The
// build reads the same facts from this file for the package's maintainer
// field, its copyright file and the project version (cmake/credits.cmake),
// so each stays a single string literal on a line of its own.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace mervo {

inline constexpr std::string_view kProductName = "Pelvane";
inline constexpr std::string_view kVersionText = "1.00";
inline constexpr std::string_view kAuthorName = "MERVO Team";
inline constexpr std::string_view kAuthorEmail = "mervo@pelvane.example";
inline constexpr std::string_view kCopyrightYears = "1997-2026";
// A FidoNet node address, where the error trap sends the SysOp.
inline constexpr std::string_view kAuthorContact = "2:463/59.37";
// The closing screen's town, in the 15-character gap between its hyphens.
inline constexpr std::string_view kAuthorTown = "Kyiv, Ukraine";

// "(C) 1997-2026 MERVO Team"
inline std::string copyrightNotice() {
  return "(C) " + std::string(kCopyrightYears) + " " + std::string(kAuthorName);
}

// "Pelvane 1.00", as the closing screen and the footer show it.
inline std::string productAndVersion() {
  return std::string(kProductName) + " " + std::string(kVersionText);
}

// Line 4 of the usage screen, after its two blanks.
inline std::string usageCredit() {
  return "Copyright " + copyrightNotice();
}

// The closing screen's line below the town: 36 characters at most.
inline std::string closingCredit() {
  return copyrightNotice() + " " + std::string(kAuthorContact);
}

// The two credit lines of the users.lst footer box: 44 characters each at most.
inline std::array<std::string, 2> footerCredits() {
  return {copyrightNotice(), "Fido: " + std::string(kAuthorContact) + "  " + std::string(kAuthorEmail)};
}

namespace credits_width {
inline constexpr std::size_t kNotice = 4 + kCopyrightYears.size() + 1 + kAuthorName.size();
// The trap's general message with three-digit error and location numbers,
// less the address and its "!", which must fit on one 80-column row.
inline constexpr std::size_t kTrapLineBeforeContact = 68;
}  // namespace credits_width

static_assert(kAuthorTown.size() <= 15);
static_assert(credits_width::kNotice + 1 + kAuthorContact.size() <= 36);
static_assert(credits_width::kNotice <= 44 && 6 + kAuthorContact.size() + 2 + kAuthorEmail.size() <= 44);
static_assert(credits_width::kTrapLineBeforeContact + kAuthorContact.size() + 1 <= 80);

}  // namespace mervo
