#include <string>

#include "text/text_screen.h"

namespace mervo {

class EntryReader {
 public:
  explicit EntryReader(TextScreen& screen) : screen_(screen) {}
  std::string read() { return {}; }

 private:
  TextScreen& screen_;
};

std::string TextScreen::readEntry() {
  return EntryReader(*this).read();
}

}  // namespace mervo
