#include "files/dos_name_file_system.h"

#include <algorithm>
#include <cerrno>

#include "base/run_error.h"
#include "files/dos_names.h"
#include "files/file_paths.h"

namespace mervo {

namespace {

bool isDotPart(const std::string& part) {
  return part == "." || part == "..";
}

}  // namespace

DosNameFileSystem::DosNameFileSystem(FileSystem& inner, std::string startDirectory)
    : inner_(inner), currentShown_(std::move(startDirectory)) {}

std::uint64_t DosNameFileSystem::fileLength(const std::string& path) {
  return inner_.fileLength(findName(path, Purpose::reading));
}

std::string DosNameFileSystem::readFile(const std::string& path) {
  return inner_.readFile(findName(path, Purpose::reading));
}

std::unique_ptr<InputFile> DosNameFileSystem::openRead(const std::string& path) {
  return inner_.openRead(findName(path, Purpose::reading));
}

std::unique_ptr<OutputFile> DosNameFileSystem::create(const std::string& path) {
  return inner_.create(findName(path, Purpose::creating));
}

void DosNameFileSystem::checkReplaceable(const std::string& path) {
  inner_.checkReplaceable(findName(path, Purpose::creating));
}

// The lookup can throw, for instance on two spellings, and this method is noexcept, so a failure
// becomes "not known".
std::optional<std::uint32_t> DosNameFileSystem::permissionBits(const std::string& path) noexcept {
  try {
    return inner_.permissionBits(findName(path, Purpose::reading));
  } catch (...) {
    return std::nullopt;
  }
}

std::vector<std::string> DosNameFileSystem::listDirectory(const std::string& path) {
  return inner_.listDirectory(findName(path, Purpose::reading));
}

std::string DosNameFileSystem::foundName(const std::string& path) {
  return findName(path, Purpose::reading);
}

std::string DosNameFileSystem::newFileName(const std::string& path) {
  return findName(path, Purpose::creating);
}

void DosNameFileSystem::makeDirectory(const std::string& path) {
  const std::string name = findName(path, Purpose::creating);
  inner_.makeDirectory(name);
  // Its parent's listing now has the folder; the folder itself has nothing.
  listings_.try_emplace(name, std::vector<std::string>{});
}

std::unique_ptr<DirectoryLock> DosNameFileSystem::lockDirectory(const std::string& path) {
  return inner_.lockDirectory(findName(path, Purpose::reading));
}

void DosNameFileSystem::removeLeftovers(const std::string& path) noexcept {
  try {
    inner_.removeLeftovers(findName(path, Purpose::creating));
  } catch (...) {
    // Two spellings, or no room to look: the run's create reports it.
  }
}

void DosNameFileSystem::removeLeftoversOf(std::span<const std::string> paths) noexcept {
  std::vector<std::string> found;
  for (const std::string& path : paths) {
    try {
      found.push_back(findName(path, Purpose::creating));
    } catch (...) {
      // As for one path: the run's create reports it.
    }
  }
  inner_.removeLeftoversOf(found);
}

std::optional<FileIdentity> DosNameFileSystem::fileIdentity(const std::string& path) {
  try {
    return inner_.fileIdentity(findName(path, Purpose::reading));
  } catch (const RunError&) {
    return std::nullopt;  // two spellings: reading the file says so
  }
}

std::string DosNameFileSystem::resolvedPath(const std::string& path) {
  try {
    return inner_.resolvedPath(findName(path, Purpose::reading));
  } catch (const RunError&) {
    // With no single spelling to choose, the path is resolved as written instead of failing.
    return inner_.resolvedPath(path);
  }
}

void DosNameFileSystem::checkOutputLinks(const std::string& path) {
  std::string found;
  try {
    found = findName(path, Purpose::creating);
  } catch (const RunError&) {
    return;  // two spellings: told with the others once the scan begins
  }
  inner_.checkOutputLinks(found);
}

void DosNameFileSystem::changeDirectory(const std::string& path) {
  std::string entered = path;
  try {
    inner_.changeDirectory(path);
  } catch (const RunError& error) {
    // Only a missing directory is worth a second look by DOS name; other failures are passed on
    // unchanged.
    if (error.number() != kPathNotFound) throw;
    entered = find(path, Purpose::reading, true);
    // The lookup found no other spelling, so the first failure is rethrown instead of trying the
    // same path twice.
    if (entered == path) throw;
    inner_.changeDirectory(entered);
  }
  // Relative names now mean other directories.
  listings_.clear();
  // An absolute path replaces the shown directory and a relative one extends it. When the start
  // directory was not given, it stays empty until an absolute path is entered.
  if (isAbsolutePath(entered)) {
    currentShown_ = entered;
  } else if (!currentShown_.empty()) {
    currentShown_ = joinPath(currentShown_, entered);
  }
}

std::string DosNameFileSystem::findName(const std::string& path, Purpose purpose) {
  // An exact match settles an absolute path even if another spelling sits beside it; for a
  // relative path the same pair is a failure.
  return find(path, purpose, isAbsolutePath(path));
}

std::string DosNameFileSystem::find(const std::string& path, Purpose purpose, bool asWrittenFirst) {
  const std::vector<std::string> parts = pathParts(path);
  if (parts.empty()) return path;
  std::string directory = isAbsolutePath(path) ? "/" : "";
  // A program's folder on the way that is not there: what would be made in
  // it is spelled as it would be once it is made, so that the failure names
  // it so (and the folder's name, to be made, the same).
  bool inMissingFolder = false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string name = part;
    // The case of a new name comes from the directory that will hold it: the last part walked so
    // far, or that of the current directory at the start. A "." or ".." says nothing about case,
    // so the empty name is used and the entries decide.
    const std::string directoryName = directory.empty() ? baseName(currentShown_) : baseName(directory);
    const std::string caseFrom = isDotPart(directoryName) ? "" : directoryName;
    if (inMissingFolder && !isDotPart(part)) {
      name = newFileSpelling(part, caseFrom, {});
      directory = joinPath(directory, name);
      continue;
    }
    // Dot parts are kept as they stand and never looked up.
    std::vector<std::string>* entries =
        isDotPart(part) ? nullptr : entriesOf(directory.empty() ? "." : directory);
    // Throws only if the listing was refused for lack of permission; after another listing failure
    // the walk goes on with the part as given.
    if (!entries && !isDotPart(part) && purpose == Purpose::creating) refuseUnlisted(directory, part);
    const bool written = entries && asWrittenFirst && std::count(entries->begin(), entries->end(), part) > 0;
    if (entries && !written) {
      // Example for creating "mervo/topcps.lst" in /bbs: "mervo" matches the entry "MERVO";
      // "topcps.lst" matches nothing there, and as "MERVO" is upper case the result is
      // "MERVO/TOPCPS.LST".
      if (auto match = findDosName(*entries, part, shown(directory))) {
        name = *match;
      } else if (purpose == Purpose::creating && !asWrittenFirst) {
        name = newFileSpelling(part, caseFrom, *entries);
        if (i + 1 == parts.size()) {
          // Entered in the cached listing, so that the next lookup finds this spelling without
          // listing the directory again.
          entries->push_back(name);
        } else {
          inMissingFolder = true;
        }
      }
    }
    directory = joinPath(directory, name);
  }
  return directory;
}

std::vector<std::string>* DosNameFileSystem::entriesOf(const std::string& directory) {
  // The empty value is put in first, so a directory is listed at most once until the cache is
  // cleared, even if listing it fails. Pointers to map values stay valid when others are inserted,
  // which lets find add a name through the result.
  auto [place, added] = listings_.try_emplace(directory);
  if (added) {
    try {
      place->second = inner_.listDirectory(directory);
    } catch (const RunError& error) {
      place->second = std::nullopt;
      // Kept apart from other failures because refuseUnlisted must tell a hidden directory from a
      // missing one.
      if (error.facts().systemError == EACCES) unlisted_.insert(directory);
    }
  }
  return place->second ? &*place->second : nullptr;
}

void DosNameFileSystem::refuseUnlisted(const std::string& directory, const std::string& name) const {
  if (!unlisted_.contains(directory.empty() ? "." : directory)) return;
  const std::string path = joinPath(directory, name);
  throw RunError(kPathFileAccessError, shown(directory.empty() ? "." : directory) + " cannot be listed",
                 FailureFacts{.path = path, .systemError = EACCES});
}

// Serves the failure texts, not disk access: with "/bbs" as the current directory, "MERVO" is
// shown as "/bbs/MERVO".
std::string DosNameFileSystem::shown(const std::string& directory) const {
  if (isAbsolutePath(directory) || currentShown_.empty()) return directory;
  return directory.empty() ? currentShown_ : joinPath(currentShown_, directory);
}

}  // namespace mervo
