/*
 * Converts paths between screen cells and file system bytes, or copies them unchanged when the
 * locale is not UTF-8.
 */
#include "text/path_text.h"

#include "text/code_page_437.h"

namespace mervo {

std::string pathFromCells(std::string_view cells, PathEncoding encoding) {
  if (encoding == PathEncoding::Bytes) return std::string(cells);
  return cp437ToUtf8(cells);
}

std::string cellsOfPath(std::string_view path, PathEncoding encoding) {
  if (encoding == PathEncoding::Bytes) return std::string(path);
  // Uses the conversion that shows '?' instead of throwing, because a stored path may hold
  // characters without a glyph.
  return cp437ShownFromUtf8(path);
}

}  // namespace mervo
