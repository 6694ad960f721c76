#include "text/line_ends.h"

#include "base/ascii.h"
#include "base/install_paths.h"
#include "text/text_format.h"
#include "text/text_lines.h"

namespace mervo {

namespace {

int lineCount(std::string_view bytes) {
  TextLines lines(bytes);
  int count = 0;
  for (; !lines.atEnd(); ++count) lines.next();
  return count;
}

bool isSetupFile(const std::string& fileName) {
  return toLowerAscii(fileName) == "setup.dat";
}

}  // namespace

std::string tooFewLinesWords(const std::string& fileName, int lines, int needed) {
  // setup.dat has its own editor; every other settings file is a script's.
  const char* editor = isSetupFile(fileName) ? "mervo SETUP" : "mervo SETTRS";
  return fileName + " has " + std::to_string(lines) + (lines == 1 ? " line" : " lines") + ", it needs " +
         std::to_string(needed) + ": copy it again from the sample in " + std::string(kSampleDirectory) +
         "/ and redo its settings with " + editor;
}

bool hasLinuxLineEnds(std::string_view bytes) {
  return bytes.find('\n') != std::string_view::npos && bytes.find('\r') == std::string_view::npos;
}

RunError tooFewLines(const std::string& fileName, std::string_view bytes, int linesNeeded) {
  const std::string detail = fileName + ": fewer than " + std::to_string(linesNeeded) + " lines";
  if (!hasLinuxLineEnds(bytes)) {
    return RunError(kInputPastEnd, detail,
                    FailureFacts{fileName, 0, tooFewLinesWords(fileName, lineCount(bytes), linesNeeded)});
  }
  return RunError(
      kInputPastEnd, detail,
      FailureFacts{fileName, 0,
                   fileName +
                       " ends its lines with LF only, as Linux editors write them, so mervo "
                       "reads it as one long line and finds fewer than the " +
                       std::to_string(linesNeeded) +
                       " lines it needs: its lines must end with CR LF, as on DOS. Convert it with "
                       "sed -i 's/$/\\r/' " +
                       fileName + " or save it in the text editor's DOS format."});
}

}  // namespace mervo
