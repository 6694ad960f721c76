#pragma once
// Code page 437 on a terminal whose locale is not UTF-8: each byte as a
// line-drawing character of the terminal's alternate character set where
// one fits, else as a printable ASCII stand-in, so that no byte ever
// reaches such a terminal as a control code either.

#include <cstdint>

namespace mervo {

struct PlainGlyph {
  char acs;    // the VT100 letter of curses' ACS_ character, or 0 for none
  char ascii;  // printable ASCII, for where the alternate set is not used
};

PlainGlyph plainGlyph(std::uint8_t byte);

}  // namespace mervo
