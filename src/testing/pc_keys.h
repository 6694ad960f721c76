#pragma once
// Keys as the keyboard delivers them to the screen: a character, or a NUL
// and the scan code of an extended key.

#include <string>

#include "text/text_screen.h"

namespace mervo {

inline std::string extendedKey(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

inline const std::string kUpKey = extendedKey(kKeyUp);
inline const std::string kDownKey = extendedKey(kKeyDown);
inline const std::string kLeftKey = extendedKey(kKeyLeft);
inline const std::string kRightKey = extendedKey(kKeyRight);
inline const std::string kHomeKey = extendedKey(kKeyHome);
inline const std::string kEndKey = extendedKey(kKeyEnd);
inline const std::string kInsKey = extendedKey(kKeyIns);
inline const std::string kDelKey = extendedKey(kKeyDel);
inline const std::string kCtrlLeftKey = extendedKey(kKeyCtrlLeft);
inline const std::string kCtrlRightKey = extendedKey(kKeyCtrlRight);
inline const std::string kCtrlEndKey = extendedKey(kKeyCtrlEnd);
inline const std::string kF10Key = extendedKey(kKeyF10);
inline const std::string kEnterKey("\r");
inline const std::string kEscKey("\x1b");
inline const std::string kBackspaceKey("\b");
inline const std::string kTabKey("\t");

}  // namespace mervo
