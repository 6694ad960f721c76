#pragma once
// A Linux path as the screen shows and takes it. The screen holds code
// page 437 cells; the file system names its files in the bytes of the
// locale, UTF-8 on any usual system. A path typed on the screen is stored
// as the file system's bytes, and shown back as the cells of its
// characters, so that what the SysOp typed is the directory he finds.

#include <string>
#include <string_view>

namespace mervo {

// How the file system's names are written, as the terminal's locale says.
enum class PathEncoding {
  // A UTF-8 locale: a path's characters are UTF-8.
  Utf8,
  // Any other: only ASCII can be typed, and bytes stay as they are.
  Bytes,
};

// The path bytes of typed cells: under Utf8 each cell as its glyph's
// UTF-8 (ASCII stays itself), under Bytes the cells themselves.
std::string pathFromCells(std::string_view cells, PathEncoding encoding);

// The cells a path is shown as, one for each of its characters: under Utf8
// each character as the byte of its glyph, and '?' for a character the code
// page lacks (or an ASCII control code) and for each byte that is not
// UTF-8; under Bytes the bytes themselves. The path itself never changes by
// being shown.
std::string cellsOfPath(std::string_view path, PathEncoding encoding);

}  // namespace mervo
