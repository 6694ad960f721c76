#pragma once
// Attribute strings for tests, each a marker that names what it sets:
// {0} reset, {B} bold, {R} reverse, {f3} foreground 3, {b4} background 4
// (curses numbers).

#include <string>

#include "terminal/terminal_colors.h"

namespace mervo {

inline AttributeStrings markerAttributeStrings() {
  AttributeStrings strings{"{0}", "{B}", "{R}", {}, {}};
  for (std::size_t n = 0; n < strings.foreground.size(); ++n)
    strings.foreground[n] = "{f" + std::to_string(n) + "}";
  for (std::size_t n = 0; n < strings.background.size(); ++n)
    strings.background[n] = "{b" + std::to_string(n) + "}";
  return strings;
}

}  // namespace mervo
