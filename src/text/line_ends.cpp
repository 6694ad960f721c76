#include "text/line_ends.h"

#include "text/text_lines.h"

namespace mervo {

namespace {

// Counts by stepping through TextLines, so a last line without its line end counts too and empty
// bytes give 0.
int lineCount(std::string_view bytes) {
  TextLines lines(bytes);
  int count = 0;
  for (; !lines.atEnd(); ++count) lines.next();
  return count;
}

}  // namespace

bool hasLinuxLineEnds(std::string_view bytes) {
  return bytes.find('\n') != std::string_view::npos && bytes.find('\r') == std::string_view::npos;
}

RunError tooFewLines(const std::string& fileName, std::string_view bytes, int linesNeeded) {
  const std::string detail = fileName + ": fewer than " + std::to_string(linesNeeded) + " lines";
  if (!hasLinuxLineEnds(bytes)) {
    return RunError(kInputPastEnd, detail,
                    FailureFacts{.path = fileName,
                                 .kind = FailureKind::TooFewLines,
                                 .count = linesNeeded,
                                 .lines = lineCount(bytes)});
  }
  return RunError(kInputPastEnd, detail,
                  FailureFacts{.path = fileName, .kind = FailureKind::LinuxLineEnds, .count = linesNeeded});
}

}  // namespace mervo
