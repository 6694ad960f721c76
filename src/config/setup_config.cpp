#include "config/setup_config.h"

#include "base/run_error.h"
#include "text/line_ends.h"
#include "text/text_format.h"
#include "text/text_lines.h"

namespace mervo {

namespace {

// The lines after the two access levels are the flags, sysop then coSysop
// of each pair.
constexpr int kFirstFlagLine = 3;

char firstCharacter(const std::string& line) {
  return line.empty() ? ' ' : line.front();
}

// An access level line (line `lineNumber` of the file) as the list run
// holds it. Converted as soon as its line is read, so an out-of-range level
// fails before a short file does.
std::int32_t accessLevelOf(FileSystem& fs, TextLines& lines, int lineNumber) {
  const std::string text = lines.next();
  try {
    return roundToInt32(numericValue(text));
  } catch (const RunError& error) {
    const std::string name = fs.foundName(kSetupFileName);
    throw RunError(error.number(), name + ": access level out of range",
                   FailureFacts{.path = name,
                                .role = PathRole::SettingsFile,
                                .kind = FailureKind::AccessLevelOutOfRange,
                                .value = text,
                                .count = lineNumber});
  }
}

// The statistics pair has always compared the flag as text; the list pairs
// take its numeric value, so that only "1" to "9" leave the data in.
bool statisticsFlagIsOff(char flag) {
  return flag == '0';
}
bool listFlagIsOff(char flag) {
  return numericValue(std::string_view(&flag, 1)) == 0;
}

// Reads `bytes` with `read`; a file that ends too soon says why.
template <typename Read>
auto readLines(FileSystem& fs, const std::string& bytes, Read read) {
  try {
    TextLines lines(bytes);
    return read(lines);
  } catch (const RunError& error) {
    if (error.number() != kInputPastEnd) throw;
    throw tooFewLines(fs.foundName(kSetupFileName), bytes, kSetupLineCount);
  }
}

}  // namespace

SetupConfig loadSetupConfig(FileSystem& fs) {
  return inRole(PathRole::SettingsFile, [&] {
    const std::string bytes = fs.readFile(kSetupFileName);
    return readLines(fs, bytes, [](TextLines& lines) {
      SetupConfig config;
      for (auto& line : config.lines) line = lines.next();
      return config;
    });
  });
}

void saveSetupConfig(FileSystem& fs, const SetupConfig& config) {
  std::string bytes;
  for (const auto& line : config.lines) {
    bytes += line;
    bytes += kLineEnd;
  }
  // One editor at a time saves in a settings directory.
  const auto lock = inRole(PathRole::SettingsDirectory, [&] { return fs.lockDirectory("."); });
  fs.removeLeftovers(kSetupFileName);
  inRole(PathRole::SettingsFile, [&] { replaceFile(fs, kSetupFileName, bytes); });
}

ListRunSetup loadListRunSetup(FileSystem& fs) {
  return inRole(PathRole::SettingsFile, [&] {
    const std::string bytes = fs.readFile(kSetupFileName);
    return readLines(fs, bytes, [&fs](TextLines& lines) {
      ListRunSetup setup;
      setup.tornadoPath = lines.next();
      setup.sysopAccess = accessLevelOf(fs, lines, 2);
      setup.coSysopAccess = accessLevelOf(fs, lines, 3);
      for (int i = kFirstFlagLine; i < kSetupLineCount; ++i) {
        setup.flagChar[i - kFirstFlagLine] = firstCharacter(lines.next());
      }
      return setup;
    });
  });
}

InclusionRule::InclusionRule(const ListRunSetup& setup)
    : sysopAccess_(setup.sysopAccess), coSysopAccess_(setup.coSysopAccess) {
  for (int pair = 0; pair < kPairCount; ++pair) {
    const std::size_t sysopFlag = 2 * static_cast<std::size_t>(pair);
    const auto isOff = pair == kStatisticsPair ? statisticsFlagIsOff : listFlagIsOff;
    sysopOff_[pair] = isOff(setup.flagChar[sysopFlag]);
    coSysopOff_[pair] = isOff(setup.flagChar[sysopFlag + 1]);
  }
}

bool isCounted(const ListRunSetup& setup, int pair, std::int32_t accessLevel) {
  return InclusionRule(setup).counts(pair, accessLevel);
}

}  // namespace mervo
