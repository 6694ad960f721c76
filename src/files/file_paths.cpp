#include "files/file_paths.h"

#include "files/dos_names.h"

namespace mervo {

namespace {

// Room left in a 255-byte file name after the dot, ".XXXXXX" and some slack.
constexpr std::size_t kMaxTemporaryStem = 200;

std::string withoutTrailingSlashes(const std::string& path) {
  std::size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return path.empty() ? path : "/";
  return path.substr(0, end + 1);
}

}  // namespace

std::string parentDirectory(const std::string& path) {
  std::string trimmed = withoutTrailingSlashes(path);
  if (trimmed == "/") return "/";
  std::size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) return ".";
  std::size_t end = trimmed.find_last_not_of('/', slash);
  return end == std::string::npos ? "/" : trimmed.substr(0, end + 1);
}

std::string baseName(const std::string& path) {
  std::string trimmed = withoutTrailingSlashes(path);
  if (trimmed == "/") return "/";
  std::size_t slash = trimmed.rfind('/');
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string linkTargetPath(const std::string& link, const std::string& target) {
  if (!target.empty() && target[0] == '/') return target;
  return parentDirectory(link) + "/" + target;
}

std::string temporaryTemplate(const std::string& path) {
  std::string directory = parentDirectory(path);
  std::string stem = baseName(path).substr(0, kMaxTemporaryStem);
  std::string prefix = directory == "/" ? "/" : directory + "/";
  return prefix + "." + stem + ".XXXXXX";
}

bool isHiddenNameOf(const std::string& entry, const std::string& path) {
  const std::string stem = "." + baseName(path).substr(0, kMaxTemporaryStem) + ".";
  // An older run may have named the target in another case (the same file
  // to DOS); the six characters mkstemp put in are its own, as made.
  if (entry.size() != stem.size() + 6 || !sameDosName(std::string_view(entry).substr(0, stem.size()), stem))
    return false;
  for (std::size_t i = stem.size(); i < entry.size(); ++i) {
    const char c = entry[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace mervo
