/*
 * Cuts a value too long for its field and marks the cut in the last cell.
 */
#include "text/field_text.h"

namespace mervo {

std::string fieldText(std::string_view cells, int width) {
  const auto room = static_cast<std::size_t>(width < 0 ? 0 : width);
  if (cells.size() <= room) return std::string(cells);
  // Without this, room - 1 would wrap around to a huge length.
  if (room == 0) return {};
  std::string shown(cells.substr(0, room - 1));
  shown.push_back(kMoreToTheRight);
  return shown;
}

}  // namespace mervo
