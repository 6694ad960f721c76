#pragma once
// Reads the lines of a settings file the way the program always has: every
// byte up to the next CR, the LF after it skipped, NUL bytes dropped, a
// Ctrl-Z ending the file, a last line without CR LF taken as it is.

#include <string>
#include <string_view>

namespace mervo {

class TextLines {
 public:
  explicit TextLines(std::string_view bytes);
  // The next line; throws RunError 62 when the file has no more lines.
  std::string next();
  bool atEnd() const { return pos_ >= bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace mervo
