#pragma once
// What a field of fixed width shows for a value: the one rule both editors
// and the entry reader use, so a value cut by its field always says so.

#include <string>
#include <string_view>

namespace mervo {

// Code page 437 guillemets: more of the text lies to the right (the last
// cell of a field) or to the left (the first cell of a scrolled entry).
inline constexpr char kMoreToTheRight = '\xAF';
inline constexpr char kMoreToTheLeft = '\xAE';

// The text a field of `width` cells shows for `cells` (code page bytes, as
// they go on the screen): the value itself when it fits; otherwise its
// first width - 1 characters and the mark in the last cell. Never longer
// than `width`, never padded; the value itself is never changed.
std::string fieldText(std::string_view cells, int width);

}  // namespace mervo
