#include "text/line_ends.h"

namespace mervo {

bool hasLinuxLineEnds(std::string_view bytes) {
  return bytes.find('\n') != std::string_view::npos && bytes.find('\r') == std::string_view::npos;
}

RunError tooFewLines(const std::string& fileName, std::string_view bytes, int linesNeeded) {
  const std::string detail = fileName + ": fewer than " + std::to_string(linesNeeded) + " lines";
  if (!hasLinuxLineEnds(bytes)) return RunError(kInputPastEnd, detail, FailureFacts{fileName, 0, {}});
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
