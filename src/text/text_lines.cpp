#include "text/text_lines.h"

#include "base/run_error.h"

namespace mervo {

TextLines::TextLines(std::string_view bytes) : bytes_(bytes) {
  // Nothing after a Ctrl-Z is part of the file.
  if (auto eof = bytes_.find('\x1a'); eof != std::string_view::npos) bytes_ = bytes_.substr(0, eof);
}

std::string TextLines::next() {
  if (atEnd()) throw RunError(kInputPastEnd, "no more lines");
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

}  // namespace mervo
