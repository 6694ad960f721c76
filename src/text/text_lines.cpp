#include "text/text_lines.h"

#include "base/install_paths.h"
#include "base/run_error.h"

namespace mervo {

TextLines::TextLines(std::string_view bytes, std::string_view fileName, int needed)
    : bytes_(bytes), fileName_(fileName), needed_(needed) {
  // Nothing after a Ctrl-Z is part of the file.
  if (auto eof = bytes_.find('\x1a'); eof != std::string_view::npos) bytes_ = bytes_.substr(0, eof);
}

std::string TextLines::next() {
  if (atEnd()) {
    if (fileName_.empty()) throw RunError(kInputPastEnd, "no more lines");
    throw RunError(kInputPastEnd, std::string(fileName_) + ": no more lines",
                   FailureFacts{std::string(fileName_), 0, tooFewLinesWords(fileName_, taken_, needed_)});
  }
  ++taken_;
  std::size_t cr = bytes_.find('\r', pos_);
  std::size_t end = cr == std::string_view::npos ? bytes_.size() : cr;
  std::string line;
  line.reserve(end - pos_);
  for (std::size_t i = pos_; i < end; ++i) {
    if (bytes_[i] != '\0') line.push_back(bytes_[i]);
  }
  pos_ = end;
  if (pos_ < bytes_.size()) ++pos_;                          // the CR
  if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;  // its LF
  return line;
}

std::string tooFewLinesWords(std::string_view fileName, int lines, int needed) {
  const std::string name(fileName);
  // setup.dat has its own editor; every other settings file is a script's.
  const char* editor = name == "setup.dat" ? "mervo SETUP" : "mervo SETTRS";
  return name + " has " + std::to_string(lines) + (lines == 1 ? " line" : " lines") + ", it needs " +
         std::to_string(needed) + ": copy it again from the sample in " + std::string(kSampleDirectory) +
         "/ and redo its settings with " + editor;
}

}  // namespace mervo
