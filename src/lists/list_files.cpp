/*
 * Puts the two fixed paths first and fills the rest from kWriteOrder, shifted by two; the
 * assertion stops the build if the counts no longer agree.
 */
#include "lists/list_files.h"

#include "lists/top_list_files.h"

namespace mervo {

std::array<std::string, kListFileCount> listFilePaths() {
  std::array<std::string, kListFileCount> paths{kUserListPath, kStatFilePath};
  static_assert(kListFileCount == 2 + kWriteOrder.size());
  for (std::size_t i = 0; i < kWriteOrder.size(); ++i) paths[i + 2] = topListPath(kWriteOrder[i]);
  return paths;
}

}  // namespace mervo
