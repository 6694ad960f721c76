#include "files/file_system.h"

#include <algorithm>
#include <string>
#include <vector>

namespace mervo {

namespace {

// A night writes some twenty files into three or four directories.
void syncPlacements(std::span<OutputFile* const> files) {
  std::vector<std::string> synced;
  for (OutputFile* file : files) {
    std::string directory = file->placedDirectory();
    if (directory.empty() || std::find(synced.begin(), synced.end(), directory) != synced.end()) continue;
    file->syncPlacement();
    synced.push_back(std::move(directory));
  }
}

}  // namespace

void commitTogether(std::span<OutputFile* const> files) {
  // Whatever can fail in the ordinary way (a full disk above all) fails
  // here, before any target has changed.
  for (OutputFile* file : files) file->prepare();
  std::size_t placed = 0;
  try {
    for (; placed < files.size(); ++placed) files[placed]->putInPlace();
  } catch (...) {
    // Newest first, so that two names for one file end with its oldest content.
    while (placed > 0) files[--placed]->takeBack();
    throw;
  }
  syncPlacements(files);
  for (OutputFile* file : files) file->release();
}

void commitTogether(const std::vector<std::unique_ptr<OutputFile>>& files) {
  std::vector<OutputFile*> group;
  group.reserve(files.size());
  for (const auto& file : files) group.push_back(file.get());
  commitTogether(group);
}

}  // namespace mervo
