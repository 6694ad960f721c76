#include "files/file_paths.h"

#include <algorithm>
#include <filesystem>

#include "base/ascii.h"
#include "files/dos_names.h"

namespace mervo {

namespace {

// Room left in a 255-byte file name after the dot, ".XXXXXX" and some slack.
constexpr std::size_t kMaxTemporaryStem = 200;

using Path = std::filesystem::path;

}  // namespace

bool isAbsolutePath(std::string_view path) {
  return Path(path).is_absolute();
}

std::string joinPath(const std::string& directory, const std::string& name) {
  return (Path(directory) / name).string();
}

std::string tidyPath(const std::string& path) {
  if (path.empty()) return path;
  Path tidy = isAbsolutePath(path) ? "/" : "";
  for (const Path& part : Path(path).relative_path()) {
    if (!part.empty() && part != ".") tidy /= part;
  }
  return tidy.empty() ? "." : tidy.string();
}

std::string normalPath(const std::string& path) {
  // lexically_normal leaves a slash where a ".." took the last part away.
  return tidyPath(Path(tidyPath(path)).lexically_normal().string());
}

std::string fullPath(const std::string& directory, const std::string& path) {
  return tidyPath(joinPath(directory, path));
}

std::vector<std::string> pathParts(const std::string& path) {
  std::vector<std::string> parts;
  for (const Path& part : Path(path).relative_path()) {
    if (!part.empty()) parts.push_back(part.string());
  }
  return parts;
}

bool pathIsWithin(const std::string& path, const std::string& directory) {
  const Path whole = tidyPath(path);
  const Path within = tidyPath(directory);
  return std::mismatch(within.begin(), within.end(), whole.begin(), whole.end()).first == within.end();
}

std::string parentDirectory(const std::string& path) {
  const Path tidy = tidyPath(path);
  if (tidy == "/") return "/";
  const Path parent = tidy.parent_path();
  return parent.empty() ? "." : parent.string();
}

std::string baseName(const std::string& path) {
  const Path tidy = tidyPath(path);
  return tidy == "/" ? "/" : tidy.filename().string();
}

std::string linkTargetPath(const std::string& link, const std::string& target) {
  return joinPath(parentDirectory(link), target);
}

std::string temporaryTemplate(const std::string& path) {
  return joinPath(parentDirectory(path), "." + baseName(path).substr(0, kMaxTemporaryStem) + ".XXXXXX");
}

// It reads as its name says: entry is a hidden name of path.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
bool isHiddenNameOf(const std::string& entry, const std::string& path) {
  const std::string stem = "." + baseName(path).substr(0, kMaxTemporaryStem) + ".";
  // An older run may have named the target in another case (the same file
  // to DOS); the six characters mkstemp put in are its own, as made.
  if (entry.size() != stem.size() + 6 || !sameDosName(std::string_view(entry).substr(0, stem.size()), stem))
    return false;
  for (std::size_t i = stem.size(); i < entry.size(); ++i) {
    const char c = entry[i];
    if (!isAsciiLetterOrDigit(c)) return false;
  }
  return true;
}

}  // namespace mervo
