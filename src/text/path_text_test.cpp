#include "text/path_text.h"

#include <gtest/gtest.h>

#include <string>

namespace mervo {
namespace {

// Typed cells and the path they make under UTF-8, and back.
TEST(PathText, TypedCellsBecomeUtf8AndShowBackTheSame) {
  const std::string cells255 = std::string(254, 'a') + "\x84";
  const std::string path255 = std::string(254, 'a') + "\xC3\xA4";
  struct Case {
    std::string name, cells, path;
  } cases[] = {
      {"ASCII", "/srv/Tornado-2/x_y.z ~", "/srv/Tornado-2/x_y.z ~"},
      {"empty", "", ""},
      {"a umlaut",
       "/srv/torn\x84"
       "do",
       "/srv/torn\xC3\xA4"
       "do"},
      {"o and u umlaut, sharp s", "\x94\x81\xE1", "\xC3\xB6\xC3\xBC\xC3\x9F"},
      {"e acute", "caf\x82", "caf\xC3\xA9"},
      {"capitals", "\x8E\x99\x9A\x90", "\xC3\x84\xC3\x96\xC3\x9C\xC3\x89"},
      {"a box drawing glyph, three bytes", "\xB3", "\xE2\x94\x82"},
      {"255 cells, the longest entry", cells255, path255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pathFromCells(c.cells, PathEncoding::Utf8), c.path);
    EXPECT_EQ(cellsOfPath(c.path, PathEncoding::Utf8), c.cells);
    // Without a UTF-8 locale nothing is converted either way.
    EXPECT_EQ(pathFromCells(c.cells, PathEncoding::Bytes), c.cells);
    EXPECT_EQ(cellsOfPath(c.path, PathEncoding::Bytes), c.path);
  }
}

// Stored bytes that no typing under UTF-8 gives: each character or byte
// that has no cell of its own shows as '?', one cell for each.
TEST(PathText, WhatHasNoGlyphShowsAsAQuestionMark) {
  const std::string raw255(255, '\x84');
  struct Case {
    std::string name, path, cells;
  } cases[] = {
      {"a character without a glyph", "/srv/\xE4\xB8\xAD/x", "/srv/?/x"},
      {"a four-byte character", "a\xF0\x9F\x98\x80z", "a?z"},
      {"an old code page byte",
       "/srv/torn\x84"
       "do",
       "/srv/torn?do"},
      {"a lead byte cut short", "ab\xC3", "ab?"},
      {"a continuation byte alone", "\xA4xy", "?xy"},
      {"an overlong slash", "\xC0\xAF", "??"},
      {"an ASCII control code", "a\tb\x01", "a?b?"},
      {"255 old code page bytes", raw255, std::string(255, '?')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cellsOfPath(c.path, PathEncoding::Utf8), c.cells);
    EXPECT_EQ(cellsOfPath(c.path, PathEncoding::Bytes), c.path);
  }
}

// Every cell a key can type comes back as itself once stored.
TEST(PathText, EveryTypableCellSurvivesTheRoundTrip) {
  std::string cells;
  for (int byte = 32; byte < 256; ++byte) cells.push_back(static_cast<char>(byte));
  const std::string path = pathFromCells(cells, PathEncoding::Utf8);
  EXPECT_EQ(path.substr(0, 95), cells.substr(0, 95));
  EXPECT_EQ(cellsOfPath(path, PathEncoding::Utf8), cells);
}

}  // namespace
}  // namespace mervo
