#pragma once
// setup.dat: the 19 texts of the program's settings file, what the list run
// derives from them, and the inclusion rule for the SysOp's and CoSysOp's
// own data.

#include <array>
#include <cstdint>
#include <string>

#include "base/top_lists.h"
#include "files/file_system.h"

namespace mervo {

inline constexpr const char* kSetupFileName = "setup.dat";
inline constexpr int kSetupLineCount = 19;

// The flag pairs, in file order: the statistics pair, then one per list in
// kSetupPairOrder.
inline constexpr int kStatisticsPair = 0;
inline constexpr int kPairCount = 1 + kTopListCount;

constexpr int pairOf(TopListKey key) {
  return 1 + positionIn(kSetupPairOrder, key);
}

// The file as 19 texts in file order: path, two access levels, then the
// sysop and coSysop flag of each pair.
struct SetupConfig {
  std::array<std::string, kSetupLineCount> lines;

  std::string& tornadoPath() { return lines[0]; }
  std::string& sysopLevel() { return lines[1]; }
  std::string& coSysopLevel() { return lines[2]; }
  // Flag of pair `pair` (0-based file order): the sysop flag or the
  // coSysop flag.
  std::string& flag(int pair, bool coSysop) { return lines[flagLine(pair, coSysop)]; }
  const std::string& flag(int pair, bool coSysop) const { return lines[flagLine(pair, coSysop)]; }

 private:
  static std::size_t flagLine(int pair, bool coSysop) {
    return 3 + 2 * static_cast<std::size_t>(pair) + (coSysop ? 1 : 0);
  }
};

struct ListRunSetup {
  std::string tornadoPath;
  std::int32_t sysopAccess = 0;
  std::int32_t coSysopAccess = 0;
  // First character of each flag line (a blank for an empty line), in file
  // order: sysop then coSysop of each pair.
  std::array<char, std::size_t{2} * kPairCount> flagChar{};
};

// Throws RunError 53 (and the other open failures) or 62 (fewer than 19 lines).
SetupConfig loadSetupConfig(FileSystem& fs);
// Writes exactly 19 lines ended by CR LF, atomically.
void saveSetupConfig(FileSystem& fs, const SetupConfig& config);
// Reads setup.dat and derives the list run's values; RunError 6 for an
// access level outside 32 bits.
ListRunSetup loadListRunSetup(FileSystem& fs);

// The inclusion rule of one run, its flags read once: whether the data of a
// user with a given access level count for the output of a pair.
class InclusionRule {
 public:
  explicit InclusionRule(const ListRunSetup& setup);

  bool counts(int pair, std::int32_t accessLevel) const {
    return !(accessLevel == sysopAccess_ && sysopOff_[pair]) &&
           !(accessLevel == coSysopAccess_ && coSysopOff_[pair]);
  }

 private:
  std::int32_t sysopAccess_;
  std::int32_t coSysopAccess_;
  std::array<bool, kPairCount> sysopOff_{};
  std::array<bool, kPairCount> coSysopOff_{};
};

// True when the data of a user with `accessLevel` count for the output of
// pair `pair`.
bool isCounted(const ListRunSetup& setup, int pair, std::int32_t accessLevel);

}  // namespace mervo
