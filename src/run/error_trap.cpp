/*
 * Chooses the message for a failure from its error number and location, then draws it on the
 * screen or returns it as plain lines. Both ways go through runErrorMessage and share the same
 * texts, so screen and stderr cannot disagree. The drawing leaves the rest of the picture as it
 * stands.
 */
#include "run/error_trap.h"

#include <string_view>

#include "base/credits.h"
#include "base/run_error.h"
#include "text/text_format.h"

namespace mervo {

namespace {

constexpr std::string_view kSetupFileMissing = "Can't Find File \"SETUP.DAT\"";
constexpr std::string_view kUserFileMissing = "Can't Find File \"USERS.TOR\" In Selected Path";
constexpr std::string_view kAdvice = "Please, Run \"MERVO /setup\" To Configure Program";

}  // namespace

// Number and location must both match: 53 at 222 has its own message, but 53 at 137 and 76 at 222
// get the general one.
RunErrorMessage runErrorMessage(int number, int location) {
  if (number == kFileNotFound && location == kLocationSetup) return RunErrorMessage::SetupFileMissing;
  if (number == kFileNotFound && location == kLocationScan) return RunErrorMessage::UserFileMissing;
  return RunErrorMessage::General;
}

std::string signedNumberText(std::int64_t value) {
  // numberText brings the minus itself, so only zero and positive values need the blank: 53 gives
  // " 53 ", -5 gives "-5 ".
  return (value < 0 ? "" : " ") + numberText(value) + " ";
}

std::string generalErrorLine(int number, int location) {
  return " Warning!!! Error #" + signedNumberText(number) + "in line #" + signedNumberText(location) +
         ". Please Connect To Author at " + std::string(kAuthorContact) + "!";
}

void showRunError(TextScreen& screen, int number, int location) {
  screen.setColors(4, 0);
  switch (runErrorMessage(number, location)) {
    case RunErrorMessage::SetupFileMissing:
      screen.moveCursor(11, 28);
      screen.writeLine(kSetupFileMissing);
      screen.moveCursor(12, 18);
      screen.writeLine(kAdvice);
      break;
    case RunErrorMessage::UserFileMissing:
      screen.moveCursor(11, 19);
      screen.writeLine(kUserFileMissing);
      screen.moveCursor(12, 18);
      screen.writeLine(kAdvice);
      break;
    case RunErrorMessage::General:
      // Two bare line ends: with the cursor on row 5 the message lands on row 7.
      screen.writeLine();
      screen.writeLine();
      screen.writeLine(generalErrorLine(number, location));
      break;
  }
  screen.beep();
}

std::string runErrorText(int number, int location) {
  switch (runErrorMessage(number, location)) {
    case RunErrorMessage::SetupFileMissing:
      return std::string(kSetupFileMissing) + "\n" + std::string(kAdvice) + "\n";
    case RunErrorMessage::UserFileMissing:
      return std::string(kUserFileMissing) + "\n" + std::string(kAdvice) + "\n";
    case RunErrorMessage::General:
      break;
  }
  return generalErrorLine(number, location) + "\n";
}

}  // namespace mervo
