#include "files/dos_names.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/run_error.h"
#include "files/file_paths.h"

namespace mervo {

namespace {

bool hasLetter(std::string_view text, bool (*isCase)(char)) {
  return std::any_of(text.begin(), text.end(), isCase);
}

enum class LetterCase { upper, lower, mixed, none };

LetterCase letterCaseOf(std::string_view name) {
  const bool upper = hasLetter(name, isAsciiUpper);
  const bool lower = hasLetter(name, isAsciiLower);
  if (upper && lower) return LetterCase::mixed;
  if (upper) return LetterCase::upper;
  return lower ? LetterCase::lower : LetterCase::none;
}

// Entries without letters are passed over, but at least one upper-case name is needed:
// {"USERS.TOR", "123"} gives true, while {"123"} and an empty listing give false.
bool allNamedInUpperCase(const std::vector<std::string>& entries) {
  bool anyUpper = false;
  for (const auto& entry : entries) {
    LetterCase found = letterCaseOf(entry);
    if (found == LetterCase::lower || found == LetterCase::mixed) return false;
    anyUpper = anyUpper || found == LetterCase::upper;
  }
  return anyUpper;
}

// Each spelling as a path from `directoryShown`, in order.
std::vector<std::string> spellingPaths(std::vector<std::string> spellings,
                                       const std::string& directoryShown) {
  std::sort(spellings.begin(), spellings.end());
  for (std::string& spelling : spellings) spelling = joinPath(directoryShown, spelling);
  return spellings;
}

}  // namespace

bool sameDosName(std::string_view a, std::string_view b) {
  // The lengths must be compared first, since std::equal is given no end for `b` and would read
  // past a shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return upperAscii(x) == upperAscii(y); });
}

std::optional<std::string> findDosName(const std::vector<std::string>& entries, std::string_view wanted,
                                       const std::string& directoryShown) {
  std::vector<std::string> found;
  for (const auto& entry : entries) {
    if (sameDosName(entry, wanted)) found.push_back(entry);
  }
  if (found.empty()) return std::nullopt;
  if (found.size() == 1) return found.front();
  const std::string path = joinPath(directoryShown, std::string(wanted));
  throw RunError(kPathFileAccessError, path + ": more than one spelling",
                 FailureFacts{.path = path,
                              .kind = FailureKind::TwoSpellings,
                              .value = std::string(wanted),
                              .spellings = spellingPaths(std::move(found), directoryShown)});
}

// The name, then where it goes, as in a path.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
std::string newFileSpelling(std::string_view name, std::string_view directoryName,
                            const std::vector<std::string>& entries) {
  switch (letterCaseOf(directoryName)) {
    case LetterCase::upper:
      return toUpperAscii(name);
    case LetterCase::lower:
      // Returned as given, not lowered, so the caller's name must already be in lower case to fit.
      return std::string(name);
    case LetterCase::mixed:
    case LetterCase::none:
      break;
  }
  // In a directory named "Data", "topcps.lst" becomes "TOPCPS.LST" beside "USERS.TOR" alone, but
  // stays as given if one entry has a lower-case letter or there are no entries.
  return allNamedInUpperCase(entries) ? toUpperAscii(name) : std::string(name);
}

}  // namespace mervo
