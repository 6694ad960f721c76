#include "web/web_page_file.h"

#include "base/run_error.h"

namespace mervo {

namespace {

std::string reasonOf(int number) {
  switch (number) {
    case kDiskFull:
      return "the disk is full";
    case kPathFileAccessError:
    case kPermissionDenied:
      return "access was refused";
    case kPathNotFound:
      return "its directory is missing";
    default:
      return "error " + std::to_string(number);
  }
}

}  // namespace

void writeWebOutput(FileSystem& fs, const WebOutput& output, std::string_view bytes) {
  try {
    replaceFile(fs, output.path, bytes);
  } catch (const RunError& error) {
    const std::string words = "The " + std::string(output.what) + " " + output.path + " (" + output.key +
                              " in mervo.ini) could not be written (" + reasonOf(error.number()) +
                              "); the old " + output.what +
                              ", if any, is as it was. The nine list files are written and "
                              "current.";
    throw RunError(error.number(), words,
                   FailureFacts{output.path, error.facts().systemError, words, output.role});
  }
}

void writeWebPage(FileSystem& fs, const WebSettings& settings, std::string_view bytes) {
  writeWebOutput(fs, webOutputs(settings).front(), bytes);
}

}  // namespace mervo
