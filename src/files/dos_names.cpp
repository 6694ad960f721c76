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

bool allNamedInUpperCase(const std::vector<std::string>& entries) {
  bool anyUpper = false;
  for (const auto& entry : entries) {
    LetterCase found = letterCaseOf(entry);
    if (found == LetterCase::lower || found == LetterCase::mixed) return false;
    anyUpper = anyUpper || found == LetterCase::upper;
  }
  return anyUpper;
}

std::string twoSpellingsWords(std::vector<std::string> spellings, std::string_view wanted,
                              const std::string& directoryShown) {
  std::sort(spellings.begin(), spellings.end());
  std::string list;
  for (std::size_t i = 0; i < spellings.size(); ++i) {
    if (i > 0) list += i + 1 == spellings.size() ? " and " : ", ";
    list += "\"" + joinPath(directoryShown, spellings[i]) + "\"";
  }
  return "There are " + std::to_string(spellings.size()) + " files named " + std::string(wanted) +
         " in different case: " + list +
         ". DOS, and so the BBS, sees only one of them and mervo cannot tell which, so it changed "
         "nothing. Keep the one the BBS uses and remove or rename " +
         (spellings.size() == 2 ? "the other." : "the others.");
}

}  // namespace

bool sameDosName(std::string_view a, std::string_view b) {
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
                 FailureFacts{path, 0, twoSpellingsWords(std::move(found), wanted, directoryShown)});
}

// The name, then where it goes, as in a path.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
std::string newFileSpelling(std::string_view name, std::string_view directoryName,
                            const std::vector<std::string>& entries) {
  switch (letterCaseOf(directoryName)) {
    case LetterCase::upper:
      return toUpperAscii(name);
    case LetterCase::lower:
      return std::string(name);
    case LetterCase::mixed:
    case LetterCase::none:
      break;
  }
  return allNamedInUpperCase(entries) ? toUpperAscii(name) : std::string(name);
}

}  // namespace mervo
