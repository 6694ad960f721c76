#pragma once
// Reads the lines of a settings file the way the program always has: every
// byte up to the next CR, the LF after it skipped, NUL bytes dropped, a
// Ctrl-Z ending the file, a last line without CR LF taken as it is.

#include <string>
#include <string_view>

namespace mervo {

class TextLines {
 public:
  // `fileName` and `needed`, when given, let a file that ends too soon say
  // so plainly: "setup.dat has 18 lines, it needs 19".
  explicit TextLines(std::string_view bytes, std::string_view fileName = {}, int needed = 0);
  // The next line; throws RunError 62 when the file has no more lines.
  std::string next();
  bool atEnd() const { return pos_ >= bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::string_view fileName_;
  int needed_;
  int taken_ = 0;
};

// The words for a settings file `fileName` that has `lines` lines where it
// needs `needed`, with the way out.
std::string tooFewLinesWords(std::string_view fileName, int lines, int needed);

}  // namespace mervo
