#include "terminal/terminal_glyphs.h"

#include <string_view>

namespace mervo {

namespace {

using namespace std::string_view_literals;

// ASCII stand-ins of bytes 0 to 31, 127 to 175 and 224 to 255, one per byte.
constexpr std::string_view kLowAscii = " oo*****#o#????*><|!PS_|^v><L-^v";
constexpr std::string_view kLettersAscii = "^CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>";
constexpr std::string_view kGreekAscii = "aBGpSsutFOOd8fen=+><()/~o..vn2# ";

// ACS letters of bytes 0 to 31 (diamond, bullet, arrows).
constexpr std::string_view kLowAcs = "\0\0\0\0`\0\0~\0\0\0\0\0\0\0\0+,\0\0\0\0\0\0-.+,\0\0-."sv;

// Box drawing and blocks, bytes 176 to 223: the ACS letter and the ASCII.
constexpr std::string_view kBoxAcs = "aaaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl00000";
constexpr std::string_view kBoxAscii = "###|++++++|+++++++++-++++++++=+++++++++++++#####";

}  // namespace

PlainGlyph plainGlyph(std::uint8_t byte) {
  if (byte < 32) return {kLowAcs[byte], kLowAscii[byte]};
  if (byte < 127) return {0, static_cast<char>(byte)};
  if (byte < 176) return {0, kLettersAscii[byte - 127]};
  if (byte < 224) return {kBoxAcs[byte - 176], kBoxAscii[byte - 176]};
  switch (byte) {
    case 0xF1:
      return {'g', '+'};  // plus-minus
    case 0xF2:
      return {'z', '>'};  // greater or equal
    case 0xF3:
      return {'y', '<'};  // less or equal
    case 0xE3:
      return {'{', 'p'};  // pi
    case 0xF8:
      return {'f', 'o'};  // degree
    case 0xF9:
    case 0xFA:
      return {'~', '.'};  // bullets
    default:
      return {0, kGreekAscii[byte - 224]};
  }
}

}  // namespace mervo
