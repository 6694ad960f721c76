#include "files/file_system.h"

namespace mervo {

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
  for (OutputFile* file : files) file->release();
}

void commitTogether(const std::vector<std::unique_ptr<OutputFile>>& files) {
  std::vector<OutputFile*> group;
  group.reserve(files.size());
  for (const auto& file : files) group.push_back(file.get());
  commitTogether(group);
}

}  // namespace mervo
