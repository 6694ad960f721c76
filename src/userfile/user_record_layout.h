#pragma once
// Where the fields of a users.tor record stand: what the reader decodes and
// what the record builder writes.

#include <cstddef>

#include "base/figures.h"

namespace mervo::record_layout {

// A text field: a length byte, then room for width - 1 bytes.
struct Field {
  std::size_t offset;
  std::size_t width;
};

inline constexpr Field kName{0, 37};
inline constexpr Field kLocation{37, 51};
inline constexpr Field kOrganization{88, 51};
inline constexpr Field kAddress1{139, 51};
inline constexpr Field kAddress2{190, 51};
inline constexpr Field kAddress3{241, 51};
// The comment's length byte is ignored: the program takes the first 40
// bytes of its room as they stand.
inline constexpr Field kComment{292, 81};
inline constexpr std::size_t kCommentBytesShown = 40;
inline constexpr Field kPassword{373, 16};
inline constexpr Field kHomePhone{389, 16};
inline constexpr Field kDataPhone{405, 16};
inline constexpr Field kLanguage{421, 9};
inline constexpr Field kFlags{498, 27};
inline constexpr Field kAka{534, 16};

// Little-endian numbers: 32-bit signed, but for the 16-bit lines (signed)
// and access level (unsigned), and the protocol byte.
inline constexpr FigureArray<std::size_t> kFigureAt = {
    {Figure::calls, 434},    {Figure::ulFiles, 438},  {Figure::dlFiles, 442}, {Figure::ulKBytes, 446},
    {Figure::dlKBytes, 450}, {Figure::messages, 458}, {Figure::cps, 555}};
inline constexpr std::size_t kProtocol = 489;
inline constexpr std::size_t kLines = 490;
inline constexpr std::size_t kAccess = 493;

}  // namespace mervo::record_layout
