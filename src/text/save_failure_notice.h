#pragma once
// A save that fails while an editor is open. The edits are the SysOp's
// work, so the editor stays open with them: the words of the failure stand
// on rows 22 to 24, which both editors' pictures leave blank, until the
// next key puts the picture back. F10 tries again; Esc leaves, and then the
// failure ends the run as any failure does.

#include <functional>
#include <optional>
#include <string>

#include "base/run_error.h"
#include "text/text_screen.h"

namespace mervo {

// The words for a failed save: UTF-8 lines, each ended by "\n".
using SaveFailureWords = std::function<std::string(const RunError&)>;

class SaveFailureNotice {
 public:
  static constexpr int kFirstRow = 22;
  static constexpr int kWordRows = 2;  // rows 22 and 23; row 24 names the keys
  static constexpr int kKeysRow = 24;

  // Without `words` a failure is shown by its own description.
  explicit SaveFailureNotice(SaveFailureWords words = {}) : words_(std::move(words)) {}

  // Runs `save`; true when it went through. A RunError is kept, and its
  // words are shown over the picture.
  bool trySave(TextScreen& screen, const std::function<void()>& save);
  // The code of the editor's next key (TextScreen::keyCode); the picture is
  // put back where the words stood before the key acts.
  int nextKey(TextScreen& screen);
  // Leaving the editor: when the last save failed, its failure ends the run.
  void leave() const;

 private:
  void show(TextScreen& screen, const RunError& failure);
  // Puts the picture back where the words stood.
  void clear(TextScreen& screen);

  SaveFailureWords words_;
  std::optional<RunError> failure_;
  std::optional<ScreenPicture> picture_;
};

}  // namespace mervo
