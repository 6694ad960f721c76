#pragma once
// A screen backend for the editors' tests: it hands out the keys it was
// given, one at a time, and keeps the picture as it stood each time a key
// was asked for, so a test can look at the screen between two keys.

#include <string>
#include <utility>
#include <vector>

#include "text/text_screen.h"

namespace mervo {

class PictureLog : public ScreenBackend {
 public:
  explicit PictureLog(std::vector<std::string> keys) : keys_(std::move(keys)) {}
  void show(const ScreenPicture&) override {}
  std::string waitKey(const ScreenPicture& picture) override {
    shots.push_back(picture);
    return keys_.at(shots.size() - 1);
  }
  void beep() override {}

  std::vector<ScreenPicture> shots;

 private:
  std::vector<std::string> keys_;
};

}  // namespace mervo
