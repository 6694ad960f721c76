#pragma once
// Quiet users on their way into their groups' bands (quiet_bands.h). On a
// board that has gone quiet nearly every user of the pass over users.tor
// is one, and putting each in its band costs about as much as the rest of
// what the history does for a user: they are gathered in blocks, and a
// full block goes into the bands on a thread of its own while the pass
// goes on with the next.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "files/background_task.h"
#include "history/quiet_bands.h"

namespace mervo {

class QuietIntake {
 public:
  QuietIntake() = default;
  QuietIntake(const QuietIntake&) = delete;
  QuietIntake& operator=(const QuietIntake&) = delete;

  // Takes a user for `bands`, which must stay where they are until
  // settle(); slots in increasing order for each bands.
  void add(QuietBands& bands, std::int64_t slot, std::string_view name, std::int32_t calls);
  // Every user taken is in its bands: after it the bands may be read.
  // Throws what putting a user in went wrong with, as add may too.
  void settle();

 private:
  static void feed(std::vector<char>& block);
  void handOn();

  // A block holds users one after the other: where their bands are, the
  // slot, the calls, the name's size in a byte, the name.
  std::array<std::vector<char>, 2> blocks_;
  std::size_t filling_ = 0;
  // Made once a block fills: a small board's few quiet users go straight
  // in at settle().
  std::unique_ptr<BackgroundTask> task_;
};

}  // namespace mervo
