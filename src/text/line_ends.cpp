/*
 * Builds the error for a settings file that ends too early. The line ends decide what it tells the
 * user: a file with LF alone gets an explanation and a command to convert it, any other gets its
 * line count next to the count needed.
 */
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

// "setup.dat has 18 lines, it needs 19"
std::string linesWords(const std::string& fileName, int lines, int needed) {
  return fileName + " has " + std::to_string(lines) + (lines == 1 ? " line" : " lines") + ", it needs " +
         std::to_string(needed);
}

}  // namespace

bool hasLinuxLineEnds(std::string_view bytes) {
  return bytes.find('\n') != std::string_view::npos && bytes.find('\r') == std::string_view::npos;
}

RunError tooFewLines(const std::string& fileName, std::string_view bytes, int linesNeeded) {
  const std::string detail = fileName + ": fewer than " + std::to_string(linesNeeded) + " lines";
  // The error number and the detail text are the same on both paths; only the facts differ, with a
  // count here and words below.
  if (!hasLinuxLineEnds(bytes)) {
    return RunError(
        kInputPastEnd, detail,
        FailureFacts{.path = fileName, .detail = linesWords(fileName, lineCount(bytes), linesNeeded)});
  }
  // A count would mislead here, since the whole file reads as one line.
  return RunError(
      kInputPastEnd, detail,
      FailureFacts{.path = fileName,
                   .words = fileName +
                            " ends its lines with LF only, as Linux editors write them, so mervo "
                            "reads it as one long line and finds fewer than the " +
                            std::to_string(linesNeeded) +
                            " lines it needs: its lines must end with CR LF, as on DOS. Convert it with "
                            "sed -i 's/$/\\r/' " +
                            fileName + " or save it in the text editor's DOS format."});
}

}  // namespace mervo
