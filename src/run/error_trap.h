#pragma once
// The error trap's message: which of its three messages a failure gets, and
// how it stands on the screen or goes to stderr.

#include <cstdint>
#include <string>

#include "text/text_screen.h"

namespace mervo {

enum class RunErrorMessage {
  SetupFileMissing,  // 53 at location 222: setup.dat is not in the start directory
  UserFileMissing,   // 53 at location 333: users.tor is not in the Tornado directory
  General,
};

RunErrorMessage runErrorMessage(int number, int location);

// A sign place (blank, or "-" when negative), the digits, one trailing blank.
std::string signedNumberText(std::int64_t value);

// The general message's one line, without a line end.
std::string generalErrorLine(int number, int location);

// Draws the message in red on black, then sounds the bell once. The two
// missing-file messages stand at fixed places on rows 11 and 12; the general
// message follows two empty lines where the cursor stands.
void showRunError(TextScreen& screen, int number, int location);

// The same message as UTF-8 lines, each ended by "\n", for stderr: no
// positioning and no empty lines.
std::string runErrorText(int number, int location);

}  // namespace mervo
